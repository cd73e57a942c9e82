// The layers of the source tree: a file may include the headers of its own library and of the
// libraries that library links, directly or through another. The table comes from the build
// (layers.txt: a library, its folders and the libraries it links), so it is the links themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
  std::vector<std::string> folders;
  std::vector<std::string> links;
};

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

std::map<std::string, Layer> readLayers() {
  std::map<std::string, Layer> layers;
  std::ifstream in(COURSH_LAYERS_FILE);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> words = splitAt(line, ' ');
    if (words.size() < 2) continue;
    Layer& layer = layers[words[0]];
    layer.folders = splitAt(words[1], ',');
    if (words.size() > 2) layer.links = splitAt(words[2], ',');
  }
  return layers;
}

// The library whose folder holds the file (a path from the source root), or "" for none.
std::string libraryOf(const std::map<std::string, Layer>& layers, const std::string& path) {
  const std::string folder = fs::path(path).parent_path().generic_string();
  for (const auto& [name, layer] : layers) {
    if (std::find(layer.folders.begin(), layer.folders.end(), folder) != layer.folders.end()) {
      return name;
    }
  }
  return {};
}

// The library itself and every library it reaches through its links.
std::set<std::string> reachable(const std::map<std::string, Layer>& layers,
                                const std::string& library) {
  std::set<std::string> seen;
  std::vector<std::string> waiting = {library};
  while (!waiting.empty()) {
    const std::string next = waiting.back();
    waiting.pop_back();
    if (!seen.insert(next).second) continue;
    auto found = layers.find(next);
    if (found == layers.end()) continue;
    for (const std::string& link : found->second.links) waiting.push_back(link);
  }
  return seen;
}

TEST(LayersTest, EveryFolderBelongsToOneLibrary) {
  const std::map<std::string, Layer> layers = readLayers();
  ASSERT_FALSE(layers.empty()) << "no layers in " << COURSH_LAYERS_FILE;
  for (const auto& entry : fs::recursive_directory_iterator(COURSH_SOURCE_DIR)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), COURSH_SOURCE_DIR).generic_string();
    EXPECT_NE(libraryOf(layers, path), "") << path << " is in no library's folder";
  }
}

TEST(LayersTest, NoFileIncludesAHeaderOfALibraryItsOwnDoesNotLink) {
  const std::map<std::string, Layer> layers = readLayers();
  int includesSeen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(COURSH_SOURCE_DIR)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), COURSH_SOURCE_DIR).generic_string();
    const std::string library = libraryOf(layers, path);
    if (library.empty()) continue;
    const std::set<std::string> allowed = reachable(layers, library);
    std::ifstream in(entry.path());
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      const std::string prefix = "#include \"";
      if (!line.starts_with(prefix)) continue;
      const std::string header =
          line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size());
      const std::string owner = libraryOf(layers, header);
      ++includesSeen;
      EXPECT_NE(owner, "") << path << ":" << lineNumber << " includes " << header
                           << ", which is in no library";
      EXPECT_TRUE(owner.empty() || allowed.count(owner) == 1)
          << path << ":" << lineNumber << " (" << library << ") includes " << header << " of "
          << owner << ", which " << library << " does not link";
    }
  }
  EXPECT_GT(includesSeen, 100);
}

// The course is data below every screen: its readers reach no more than the file service and
// the screen model, and the checker and the course book read a course through them, never
// through the screens.
TEST(LayersTest, TheCourseItsCheckerAndItsBookReachNoScreen) {
  const std::map<std::string, Layer> layers = readLayers();
  ASSERT_EQ(layers.count("coursh_course"), 1U);
  // The screen model is below everything: the text reader and the course book draw a text's
  // pages on it with the same code of course/.
  EXPECT_EQ(
      reachable(layers, "coursh_course"),
      (std::set<std::string>{"coursh_course", "coursh_console", "coursh_files", "coursh_base"}));
  for (const char* tool : {"coursh_check", "coursh_book"}) {
    const std::set<std::string> reached = reachable(layers, tool);
    EXPECT_EQ(reached.count("coursh_course"), 1U) << tool;
    for (const char* screens : {"coursh_viewers", "coursh_exits", "coursh_navigation",
                                "coursh_startup", "coursh_logs", "coursh_terminal"}) {
      EXPECT_EQ(reached.count(screens), 0U) << tool << " reaches " << screens;
    }
  }
}

// No library reaches itself through its links: a circle would let any file of it include any
// other, and the rule above would hold while saying nothing.
TEST(LayersTest, TheLinksFormNoCircle) {
  const std::map<std::string, Layer> layers = readLayers();
  for (const auto& [name, layer] : layers) {
    for (const std::string& link : layer.links) {
      EXPECT_EQ(reachable(layers, link).count(name), 0U)
          << name << " links " << link << ", which reaches " << name;
    }
  }
}

// The screens call one another only downwards: a viewer or an exit dispatches again through the
// Program's Navigator, and the teacher's report never carries the screens, nor the program that
// writes the logs: it reads them through their format alone.
TEST(LayersTest, TheScreensLinkBelowTheDispatcher) {
  const std::map<std::string, Layer> layers = readLayers();
  struct Apart {
    std::string_view library;
    std::string_view above;
  };
  constexpr Apart kApart[] = {
      {"coursh_viewers", "coursh_exits"},   {"coursh_viewers", "coursh_navigation"},
      {"coursh_viewers", "coursh_startup"}, {"coursh_exits", "coursh_navigation"},
      {"coursh_exits", "coursh_startup"},   {"coursh_navigation", "coursh_startup"},
      {"coursh_report", "coursh_viewers"},  {"coursh_report", "coursh_navigation"},
      {"coursh_report", "coursh_logs"},     {"coursh_report", "coursh_program"},
  };
  for (const Apart& apart : kApart) {
    ASSERT_EQ(layers.count(std::string(apart.library)), 1U) << apart.library;
    ASSERT_EQ(layers.count(std::string(apart.above)), 1U) << apart.above;
    EXPECT_EQ(reachable(layers, std::string(apart.library)).count(std::string(apart.above)), 0U)
        << apart.library << " reaches " << apart.above;
  }
}

// The rule itself, on a table of its own: an include of a library reached only upwards fails.
TEST(LayersTest, ALinkReachesDownwardsOnly) {
  const std::map<std::string, Layer> layers = {
      {"low", {{"low"}, {}}}, {"mid", {{"mid"}, {"low"}}}, {"top", {{"top"}, {"mid"}}}};
  EXPECT_EQ(reachable(layers, "top"), (std::set<std::string>{"top", "mid", "low"}));
  EXPECT_EQ(reachable(layers, "mid").count("top"), 0U);
  EXPECT_EQ(libraryOf(layers, "mid/thing.h"), "mid");
  EXPECT_EQ(libraryOf(layers, "mid/deeper/thing.h"), "");
}

}  // namespace

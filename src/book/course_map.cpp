// Page names for the files of a book. Two files may differ only by characters a URL cannot
// carry, or by role (a text and a jump file of one name): each page name is still its own.
#include "book/course_map.h"

#include <array>
#include <set>

#include "services/base/ascii.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

struct RoleWord {
  FileRole role;
  std::string_view word;
};

constexpr std::array<RoleWord, 7> kRoleWords = {{
    {FileRole::Subject, "subject file"},
    {FileRole::Menu, "menu"},
    {FileRole::Sequence, "sequence"},
    {FileRole::Text, "text"},
    {FileRole::Question, "question"},
    {FileRole::Music, "music"},
    {FileRole::Jump, "jump words"},
}};

constexpr std::size_t kLongestStem = 200;

bool keepsInPageName(char c) {
  return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || c == '.' || c == '-' || c == '_';
}

// "text-welcome.txt": the role's first word and the name, lower case, every other character
// an underscore. The first file, the subject file, is the index.
std::string pageStem(const BookFile& file) {
  std::string word = roleWordOf(file);
  std::string stem = word.substr(0, word.find(' ')) + "-";
  for (char c : file.name) {
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    stem += keepsInPageName(lower) ? lower : '_';
  }
  // Room for "-NN.html" within the 255 bytes a file name may have.
  if (stem.size() > kLongestStem) stem.resize(kLongestStem);
  return stem;
}

}  // namespace

std::string roleWord(FileRole role) {
  for (const RoleWord& known : kRoleWords) {
    if (known.role == role) return std::string(known.word);
  }
  return "file";
}

std::string roleWordOf(const BookFile& file) {
  return file.answerKey ? std::string("answer key") : roleWord(file.role);
}

void indexWays(CourseMap& map) {
  map.waysOf.assign(map.files.size(), {});
  for (std::size_t w = 0; w < map.ways.size(); ++w) {
    const BookWay& way = map.ways[w];
    map.waysOf[way.from].push_back(w);
    if (way.to != way.from) map.waysOf[way.to].push_back(w);
  }
}

void namePages(CourseMap& map) {
  std::set<std::string> taken = {"index.html"};
  for (BookFile& file : map.files) {
    if (&file == &map.files.front()) {
      file.page = "index.html";
      continue;
    }
    const std::string stem = pageStem(file);
    std::string page = stem + ".html";
    for (int n = 2; taken.contains(page); ++n) page = stem + "-" + std::to_string(n) + ".html";
    taken.insert(page);
    file.page = page;
  }
}

std::string nameText(const CourseMap& map, std::string_view name) {
  return printableName(name, map.namesInUtf8);
}

}  // namespace coursh

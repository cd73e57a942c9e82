// The fields of ProgramState are state, not a way of handing an argument to a call: a field that
// one file writes and another reads is named below as state the two share, with the reason. An
// operation that needs a value from its caller takes it as a parameter and sets its own field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// The fields more than one file has a part in, each kept by one part of the program and looked
// at by others. A field not named here is written and read in one file only.
const std::set<std::string> kSharedFields = {
    // The run's options and the subject file's settings, read by the screens they change.
    "options",
    "subjectFile",
    "activityLogOn",
    "notesLogOn",
    "menuNotes",
    "colors",
    "textInUtf8",
    "functionKeyBindings",
    "noColor",
    // What a screen hands back to the one that called it: the Action chosen (a function key, a
    // jump word, step back, the start Action), and the key just read, which the function-key
    // handler reads again.
    "currentAction",
    "lastKey",
    // The subject file's line, cut by the line splitter for start-up.
    "inputLine",
    "fields",
    // Whether a sequence or a question is running, and a text reader below: the screens inside
    // them offer less.
    "sequenceRunning",
    "questionRunning",
    "textReaderFlag",
    // The trail and the back-stack, kept by the trail, read by the logs and by step back.
    "trail",
    "backStack",
    "backCount",
    // Each screen's file, set by the screen's own operation, read by its reader, its note header
    // and the resume point.
    "menuFile",
    "menuExtra",
    "questionFile",
    "jumpFile",
    "sequenceFile",
    // Where the run started and where it goes: the location change reads its target.
    "targetDrive",
    "targetDirectory",
    "startDrive",
    "startDirectory",
    "startLocationSaved",
    // Where start-up found the course, the learner's folder and the logs.
    "courseDirectory",
    "stateRoot",
    "activityLogPath",
    "notesLogPath",
};

std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The members of ProgramState, from its declaration.
std::set<std::string> fieldsOfProgramState() {
  const std::string header = readText(fs::path(COURSH_SOURCE_DIR) / "program/program_state.h");
  const std::size_t begin = header.find("struct ProgramState {");
  const std::size_t end = header.find("\n};", begin);
  std::istringstream body(header.substr(begin, end - begin));
  static const std::regex kMember(R"(^  [A-Za-z_:<>, 0-9]+?\s(\w+)(\s*=.*|\s*\{.*|);\s*$)");
  static const std::regex kMemberOpen(R"(^  [A-Za-z_:<>, 0-9]+?\s(\w+) = \{.*,\s*$)");
  std::set<std::string> fields;
  std::string line;
  std::getline(body, line);  // the struct's own line
  while (std::getline(body, line)) {
    std::smatch match;
    if (std::regex_match(line, match, kMember) || std::regex_match(line, match, kMemberOpen)) {
      fields.insert(match[1]);
    }
  }
  return fields;
}

// True when the use of a field that ends at `at` changes it: an assignment to it or to a part
// of it (an element, a member), an increment, or a call that changes a string or a container.
bool changesAt(std::string_view text, std::size_t at) {
  for (;;) {
    if (at < text.size() && text[at] == '[') {
      at = text.find(']', at);
      if (at == std::string_view::npos) return false;
      ++at;
      continue;
    }
    if (at + 1 < text.size() && text[at] == '.' && std::isalpha(text[at + 1])) {
      std::size_t name = at + 1;
      while (name < text.size() && (std::isalnum(text[name]) || text[name] == '_')) ++name;
      const std::string_view member = text.substr(at + 1, name - at - 1);
      if (member == "clear" || member == "push_back" || member == "assign" || member == "append" ||
          member == "resize" || member == "swap" || member == "erase") {
        return true;
      }
      at = name;
      continue;
    }
    break;
  }
  while (at < text.size() && text[at] == ' ') ++at;
  const std::string_view rest = text.substr(at, 2);
  if (rest == "++" || rest == "--" || rest == "+=" || rest == "-=") return true;
  return !rest.empty() && rest[0] == '=' && rest != "==";
}

struct Uses {
  std::set<std::string> writers;
  std::set<std::string> readers;
};

// Every file of the program that uses a field of a ProgramState (as `state.FIELD`: the program
// names its ProgramState `state` wherever it holds one) and whether it writes it or reads it.
std::map<std::string, Uses> usesOfFields(const std::set<std::string>& fields) {
  std::map<std::string, Uses> uses;
  static const std::regex kUse(R"(\bstate\.(\w+))");
  for (const auto& entry : fs::recursive_directory_iterator(COURSH_SOURCE_DIR)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = fs::relative(entry.path(), COURSH_SOURCE_DIR).generic_string();
    std::istringstream lines(readText(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t comment = line.find("//");
      if (comment != std::string::npos) line.resize(comment);
      for (auto match = std::sregex_iterator(line.begin(), line.end(), kUse);
           match != std::sregex_iterator(); ++match) {
        const std::string field = (*match)[1];
        if (!fields.contains(field)) continue;
        const auto end = static_cast<std::size_t>(match->position(0) + match->length(0));
        Uses& use = uses[field];
        (changesAt(line, end) ? use.writers : use.readers).insert(path);
      }
    }
  }
  return uses;
}

TEST(StateFieldsTest, TheDeclarationIsRead) {
  const std::set<std::string> fields = fieldsOfProgramState();
  EXPECT_TRUE(fields.contains("currentAction"));
  EXPECT_TRUE(fields.contains("menuNotes"));
  EXPECT_TRUE(fields.contains("noColor"));
  for (const std::string& shared : kSharedFields) {
    EXPECT_TRUE(fields.contains(shared)) << shared << " is no field of ProgramState";
  }
}

TEST(StateFieldsTest, AFieldOneFileWritesAndAnotherReadsIsNamedAsShared) {
  const std::set<std::string> fields = fieldsOfProgramState();
  for (const auto& [field, use] : usesOfFields(fields)) {
    if (kSharedFields.contains(field)) continue;
    for (const std::string& writer : use.writers) {
      for (const std::string& reader : use.readers) {
        EXPECT_EQ(writer, reader) << field << " is written in " << writer << " and read in "
                                  << reader << ": pass it as an argument, or name it as shared";
      }
    }
  }
}

TEST(StateFieldsTest, TheScanTellsAWriteFromARead) {
  struct Case {
    std::string_view line;
    bool changes;
  };
  const Case kCases[] = {
      {"state.textFile = file;", true},        {"state.textFile == file", false},
      {"state.trail[n].date = d;", true},      {"state.backCount++;", true},
      {"state.currentAction.file = x;", true}, {"f(state.textFile);", false},
      {"state.resumeLine.clear();", true},     {"state.trail[n].date.size()", false},
  };
  for (const Case& c : kCases) {
    const std::size_t end = c.line.find_first_of(" .[+=(;)", c.line.find('.') + 1);
    EXPECT_EQ(changesAt(c.line, end), c.changes) << c.line;
  }
}

}  // namespace

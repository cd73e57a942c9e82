// One check of a course: the program whose code reads the files, the report, the files already
// checked, and the menus, sequences and jump files still to follow. Each file is read and checked
// once, whatever the number of Actions that name it; a file that cannot be opened is reported at
// every line that names it, however it is spelt.
#pragma once

#include <array>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/check_report.h"
#include "course/answer_key_reader.h"
#include "program/program_state.h"

namespace coursh {

enum class FileRole { Subject, Menu, Sequence, Text, Question, Music, Jump, Batch };

// Whose jump words a jump file holds, which decides what a text entry in it does: from a text
// the reader changes over to it; from a question it is shown only while a text reader is open
// below the question (the question was asked from a text's jump words), and otherwise only
// closes the box.
enum class JumpUse { None, OfText, OfQuestionFromText, OfQuestionElsewhere };

struct PendingFile {
  FileRole role;
  std::string name;
  SourcePlace from;
  Severity missing = Severity::Error;
  JumpUse use = JumpUse::None;
};

// What the Actions that name a question need to know of it.
struct QuestionFacts {
  bool opened = false;
  // An answer offers more information (the Right arrow opens the question's jump file).
  bool moreOutsideSequence = false;
  bool moreInSequence = false;
  // The answers it has: letters A to this one's can be chosen.
  int answers = 0;
};

// The answer key the subject names, read before its "directory" setting moves the walk.
struct KeyToCheck {
  std::string shown;  // the key's name as the author finds it
  AnswerKey key;
};

class CourseWalk {
 public:
  // `startDirectory`: where the checker was started; file names in the report are relative to it.
  CourseWalk(Program& program, CheckReport& report, std::filesystem::path startDirectory);

  Program& program;
  CheckReport& report;

  // The bytes of a file, opened as the screens open it, the first time it is met in this role;
  // nothing when it was met before or cannot be opened. A file that cannot be opened is reported
  // at `from`, and again at every other place that names it.
  std::optional<std::string> readFile(FileRole role, const std::string& name,
                                      const SourcePlace& from, Severity missing = Severity::Error);
  // True the first time a file is met in this role.
  bool firstVisit(FileRole role, const std::string& name);
  // The file a name means in a role, as the program opens it: two names with one key are one
  // file of the course. The book finds its pages by it, so it agrees with what was checked.
  std::string visitKey(FileRole role, const std::string& name);
  // The whole path of the file a name means here, found as the program finds it.
  std::filesystem::path wholePath(const std::string& name);
  // The place of a line of a file, named as the author finds it from where the checker started.
  SourcePlace placeIn(const std::string& name, int line);
  // The subject file's folder: a file the course names outside it is warned of.
  const std::filesystem::path& courseTree() const { return courseTree_; }
  // After the subject's "directory" setting moved the checked program elsewhere.
  void directoryChanged();

  void follow(PendingFile file) { pending_.push_back(std::move(file)); }
  // Checks every menu, sequence and jump file still to follow, and what they lead to.
  void followAll();

  std::map<std::string, QuestionFacts> questions;
  // Every file read, in the order first read, with its role and its name as the course gives it.
  std::vector<std::pair<FileRole, std::string>> reached;
  std::optional<KeyToCheck> answerKey;

 private:
  // A name's whole path and its name in the report. The few names in hand (the file being
  // checked, the menu naming it) are asked for again and again, so the last ones are kept.
  struct KnownName {
    std::string name;
    std::filesystem::path whole;
    std::string shown;
  };
  // The reference holds until the next call.
  const KnownName& knownName(const std::string& name);

  void warnIfOutside(FileRole role, const std::string& name, const SourcePlace& from);

  std::filesystem::path startDirectory_;
  std::filesystem::path courseTree_;
  // Where relative names are taken from, asked of the system once and not for every name.
  std::filesystem::path currentDirectory_;
  // Forgotten when the directory changes: relative names then mean other files.
  std::array<KnownName, 4> knownNames_;
  std::size_t nextKnown_ = 0;
  std::set<std::string> visited_;
  // The files that could not be opened, by visit key: what to report at each place naming them.
  struct Unopened {
    std::string message;
    std::set<std::pair<std::string, int>> reportedAt;
  };
  std::map<std::string, Unopened> unopened_;
  std::deque<PendingFile> pending_;
};

// Every byte of a file, read on the content channel as the screens open their files.
std::string readWholeFile(TextFiles& files, const std::string& name);
// Every line of a file's bytes, as the program's line reading cuts them.
std::vector<std::string> linesOf(const std::string& bytes);
// A byte 26 before the end of the file: the program reads nothing after it.
void warnOfEarlyEnd(CourseWalk& walk, const std::string& name, const std::string& bytes);
// Lines that hold a LF: the file was written with LF line ends, which the program does not take.
void warnOfBareLineFeeds(CheckReport& report, const std::string& shownName,
                         const std::vector<std::string>& lines);

// Whether `word` is one of `words`.
template <std::size_t N>
bool isOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  for (std::string_view known : words) {
    if (word == known) return true;
  }
  return false;
}

// The role of a file in messages: "menu file", "jump file", ...
std::string_view roleName(FileRole role);

// The subject file: every setting line applied by the program's own code, then the checks of
// the settings and of where they lead. False when the subject file cannot be read, with `why`.
bool checkSubject(CourseWalk& walk, const std::string& name, std::string& why);

// A "shellp" Action made from `line`: the command is cut from a fixed column, and a separator too
// many before it moves the cut.
void checkCommandCut(CourseWalk& walk, std::string_view line, const Action& action,
                     const SourcePlace& place);

// An Action written at `from`. Inside a sequence the text reader offers no jump words and a
// "sequence" answer offers no more information; `use` says whose jump words hold the Action.
void checkAction(CourseWalk& walk, const Action& action, const SourcePlace& from, bool inSequence,
                 JumpUse use = JumpUse::None);

// The key the subject's "answer.key" line at `from` names, read for checkAnswerKey.
void readAnswerKeyOf(CourseWalk& walk, const AnswerKeyName& named, const SourcePlace& from);
// After the walk: each key line against the questions the course reaches, and each of them
// against the key.
void checkAnswerKey(CourseWalk& walk);

void checkMenuFile(CourseWalk& walk, const PendingFile& file);
void checkSequenceFile(CourseWalk& walk, const PendingFile& file);
void checkJumpFile(CourseWalk& walk, const PendingFile& file);
// `prompt`: the text is opened where it offers its jump words, so its pages show the prompt.
void checkTextFile(CourseWalk& walk, const std::string& name, const SourcePlace& from, bool prompt);
QuestionFacts checkQuestionFile(CourseWalk& walk, const std::string& name, const SourcePlace& from);
void checkMusicFile(CourseWalk& walk, const std::string& name, const SourcePlace& from);
// The script a "batch" command runs, named by the command's first word.
void checkBatchFile(CourseWalk& walk, const std::string& command, const SourcePlace& from);

}  // namespace coursh

// Reading the course for its book. The files are those the checker reached, in its order; each
// is read again by its own reader, and a way is kept only between two files of the book, found
// by the path the program would open, whatever the letter case or separators a name was given.
#include "book/course_reading.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "check/checked_course.h"
#include "check/course_tree.h"
#include "check/course_walk.h"
#include "course/answer_key_reader.h"
#include "course/line_source.h"
#include "course/music_reader.h"
#include "course/shown_text.h"
#include "course/ways_out.h"
#include "program/program_state.h"
#include "services/base/cp437.h"
#include "services/base/printable_text.h"

namespace coursh {
namespace {

constexpr std::array<std::string_view, 4> kFunctionKeys = {"F1", "F2", "F3", "F4"};

// Entries and answers are counted from 1, so 1 gives "A" and 3 gives 'A' + 2, "C".
std::string letterOf(int entry) { return std::string(1, static_cast<char>('A' + entry - 1)); }

// A kind that gives no role here makes no way on the map. Jump is not among the results because a
// jump file is reached through an action's `extra`, which addActionWay handles itself.
std::optional<FileRole> roleOfKind(const Action& action) {
  switch (action.kindCode()) {
    case ActionKind::Menu:
      return FileRole::Menu;
    case ActionKind::Sequence:
      return FileRole::Sequence;
    case ActionKind::Text:
      return FileRole::Text;
    case ActionKind::Question:
      return FileRole::Question;
    case ActionKind::Music:
      return FileRole::Music;
    default:
      return std::nullopt;
  }
}

class BookReader {
 public:
  BookReader(CourseWalk& walk, BookCourse& book) : walk_(walk), book_(book) {}

  void addFile(FileRole role, const std::string& name, const std::string& shownName,
               bool opened = true) {
    BookFile file;
    file.role = role;
    file.name = name;
    file.shownName = shownName;
    file.opened = opened;
    if (book_.map.files.empty()) {
      // The subject file is named from where the book was started, and its folder is the tree.
      file.path = (walk_.courseTree() / std::filesystem::path(name).filename()).string();
    } else {
      file.path = wholePathOf(name).string();
      const std::filesystem::path real = realPathOf(file.path);
      if (!liesWithin(walk_.courseTree(), real)) file.outside = real.string();
    }
    index_.emplace(keyOf(file.role, file.name), book_.map.files.size());
    book_.map.files.push_back(std::move(file));
    entered_.push_back(false);
  }

  // The answer key: a way from the subject file to it, and one from it to each question it has a
  // line for.
  void addAnswerKey(const KeyToCheck& key) {
    // Expects the subject file at index 0 and the questions already listed, because both are
    // looked up in map.files here.
    book_.answerKey = key.key;
    // Named from the subject file's directory, as the subject file names it.
    const std::filesystem::path subjectDirectory =
        std::filesystem::path(book_.map.files.front().shownName).parent_path();
    // With the subject file in "course" and the key shown as "course/keys/k1", the name becomes
    // "keys/k1". lexically_relative gives an empty path when it can't relate the two, as with one
    // absolute and one relative path; the shown name then serves.
    const std::string name =
        std::filesystem::path(key.shown).lexically_relative(subjectDirectory).generic_string();
    addFile(FileRole::Subject, name.empty() ? key.shown : name, key.shown);
    const std::size_t at = book_.map.files.size() - 1;
    // The key shares the Subject role, so this flag is what tells the two apart.
    book_.map.files[at].answerKey = true;
    addWay(0, at, "answer key", {}, 0);
    std::map<std::string, std::size_t> questions;
    for (std::size_t i = 0; i < book_.map.files.size(); ++i) {
      if (book_.map.files[i].role == FileRole::Question) {
        // Names are compared in the form courseKeyOf gives them, on this side and for the key's
        // lines below; of two equal names the first file stays.
        questions.emplace(courseKeyOf(book_.map.files[i].name), i);
      }
    }
    for (const AnswerKeyLine& line : key.key.lines) {
      auto question = questions.find(courseKeyOf(line.questionFile));
      if (question == questions.end()) continue;
      // The letters are part of `how`: a second line for a question with the same letters adds
      // nothing, while one with other letters gives a second way.
      addWay(at, question->second, "key " + line.letters, {}, line.line);
    }
  }

  void readContents() {
    book_.contents.resize(book_.map.files.size());
    for (std::size_t i = 0; i < book_.map.files.size(); ++i) {
      const BookFile& file = book_.map.files[i];
      if (file.opened && file.outside.empty() && file.role != FileRole::Subject &&
          !file.answerKey) {
        book_.contents[i] = readContent(file);
      }
    }
  }

  void findWays() {
    addSubjectWays();
    for (std::size_t i = 0; i < book_.map.files.size(); ++i) {
      if (i < book_.contents.size()) {
        std::visit([&](const auto& content) { addWaysOf(i, content); }, book_.contents[i]);
      }
    }
    // The files not found, added on the way, have no content.
    book_.contents.resize(book_.map.files.size());
  }

 private:
  std::filesystem::path wholePathOf(const std::string& name) { return walk_.wholePath(name); }

  // The file the program would open for `name`, in the role it is opened in: the checker's key.
  std::string keyOf(FileRole role, const std::string& name) { return walk_.visitKey(role, name); }

  std::optional<std::size_t> find(FileRole role, const std::string& name) {
    if (name.empty()) return std::nullopt;
    auto found = index_.find(keyOf(role, name));
    if (found == index_.end()) return std::nullopt;
    return found->second;
  }

  // The file of the book for `name`; a file the course names but that cannot be opened is added
  // as one not found, so the map and the contents show where the learner would be stopped.
  std::optional<std::size_t> findOrMissing(FileRole role, const std::string& name) {
    if (const auto found = find(role, name)) return found;
    if (name.empty() || role == FileRole::Subject) return std::nullopt;
    std::error_code error;
    if (std::filesystem::exists(wholePathOf(name), error)) return std::nullopt;
    addFile(role, name, walk_.placeIn(name, 1).file, false);
    return book_.map.files.size() - 1;
  }

  FileContent readContent(const BookFile& file) {
    try {
      // Opened inside the try, so a failure to open ends in the same empty content as a failure to
      // read.
      ChannelLines lines(walk_.program.files, file.name, kContentChannel);
      switch (file.role) {
        case FileRole::Menu:
          return readMenu(lines).content;
        case FileRole::Jump:
          return readJumpFile(lines).content;
        case FileRole::Sequence:
          return readSequenceFile(lines).content;
        case FileRole::Question:
          return readQuestionFile(lines).content;
        case FileRole::Text:
          return readTextFile(lines).content;
        case FileRole::Music:
          return readMusicFile(lines).content;
        case FileRole::Subject:
        case FileRole::Batch:
          break;
      }
    } catch (const std::exception&) {
      // Gone since the checker read it: the page says what the checker said.
    }
    return std::monostate();
  }

  void addWay(std::size_t from, std::size_t to, std::string how, const std::string& label,
              int line) {
    // Label and line are left out of the key, so the first way with the same ends and `how` wins.
    // "step 2" and "step 5" to one text remain two ways. The tuple copies `how`, which is moved
    // from below.
    auto key = std::make_tuple(from, to, how);
    if (!wayKeys_.insert(key).second) return;
    book_.map.ways.push_back({from, to, std::move(how), glyphText(book_, label), line});
  }

  // A way made by an Action; a text or a question leads on to its jump words where the screen
  // offers them.
  void addActionWay(std::size_t from, const Action& action, std::string how,
                    const std::string& label, int line, bool guided) {
    const std::optional<FileRole> role = roleOfKind(action);
    if (!role) return;
    const std::optional<std::size_t> to = findOrMissing(*role, action.file);
    if (!to) return;
    addWay(from, *to, std::move(how), label, line);
    if (*role != FileRole::Text && *role != FileRole::Question) return;
    BookFile& target = book_.map.files[*to];
    if (!entered_[*to]) {
      entered_[*to] = true;
      target.jumpFile = action.extra;
      target.guided = guided;
    }
    // Inside a sequence or a question a text offers no jump words; a question offers them only
    // from an answer with more information.
    if (*role == FileRole::Text && !textOffersJumpWords(action.extra, guided)) return;
    if (*role == FileRole::Question) {
      const Question* question = std::get_if<Question>(&book_.contents[*to]);
      if (!namesJumpWords(action.extra) || question == nullptr ||
          !questionOffersMore(*question, guided)) {
        return;
      }
    }
    const std::optional<std::size_t> jump = findOrMissing(FileRole::Jump, action.extra);
    if (jump) addWay(*to, *jump, "Right arrow", "jump words", 0);
  }

  void addSubjectWays() {
    for (const auto& [how, action] : book_.subjectActions) {
      addActionWay(0, action, how, {}, 0, false);
    }
  }

  // std::visit needs an overload for each alternative of FileContent; these three hold no actions,
  // so they add no ways.
  void addWaysOf(std::size_t, const std::monostate&) {}
  void addWaysOf(std::size_t, const TextPage&) {}
  void addWaysOf(std::size_t, const MusicLines&) {}

  void addWaysOf(std::size_t from, const Menu& menu) {
    for (int e = 1; e <= menu.entryCount; ++e) {
      const MenuEntry& entry = menu.entries[e];
      // Entries start at 1, so the second is "entry B". labelLine counts from 0 and a way's line
      // from 1: labelLine 4 is recorded as 5.
      addActionWay(from, entry.action, "entry " + letterOf(e), entry.label, entry.labelLine + 1,
                   false);
    }
  }

  void addWaysOf(std::size_t from, const JumpBox& box) {
    for (int e = 1; e <= box.entryCount; ++e) {
      const JumpEntry& entry = box.entries[e];
      addActionWay(from, entry.action, "jump word " + letterOf(e), entry.label, entry.labelLine + 1,
                   false);
    }
  }

  void addWaysOf(std::size_t from, const Sequence& sequence) {
    for (int s = 1; s <= sequence.stepCount; ++s) {
      // The step number doubles as the line, and the step is guided, so a text opened here gets no
      // way to jump words.
      addActionWay(from, sequence.steps[s], "step " + std::to_string(s), {}, s, true);
    }
  }

  // The Right arrow of an answer opens the question's jump file, never the "/more" Action's
  // file, of which only the kind counts: that way is made with the question's own Action.
  void addWaysOf(std::size_t, const Question&) {}

  CourseWalk& walk_;
  BookCourse& book_;
  std::map<std::string, std::size_t> index_;
  std::vector<bool> entered_;
  std::set<std::tuple<std::size_t, std::size_t, std::string>> wayKeys_;
};

void giveFindings(BookCourse& book, const CheckReport& report) {
  std::map<std::string, std::size_t> byName;
  for (std::size_t i = 0; i < book.map.files.size(); ++i) {
    // Findings are matched by the exact shown name, not by path; when two files share one, the
    // first gets them all.
    byName.emplace(book.map.files[i].shownName, i);
  }
  for (const Diagnostic& finding : report.diagnostics()) {
    auto file = byName.find(finding.file);
    if (file == byName.end()) {
      book.otherFindings.push_back(finding);
      continue;
    }
    book.map.files[file->second].findings.push_back(finding);
  }
  for (BookFile& file : book.map.files) {
    std::stable_sort(file.findings.begin(), file.findings.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
  }
}

// The key's letters for each question of the book, when the course has a key; the first line for
// a question counts (the checker warns of a second).
void giveRightAnswers(BookCourse& book, const CourseWalk& walk) {
  if (!walk.answerKey) return;
  std::map<std::string, std::string> letters;
  for (const AnswerKeyLine& line : walk.answerKey->key.lines) {
    letters.emplace(courseKeyOf(line.questionFile), line.letters);
  }
  for (BookFile& file : book.map.files) {
    if (file.role != FileRole::Question) continue;
    auto known = letters.find(courseKeyOf(file.name));
    // A question the key has no line for gets an empty string.
    file.rightAnswers = known == letters.end() ? std::string() : known->second;
  }
}

std::string courseTitle(const BookCourse& book) {
  // Takes the first menu in file order whose first title isn't blank.
  for (std::size_t i = 0; i < book.contents.size(); ++i) {
    const Menu* menu = std::get_if<Menu>(&book.contents[i]);
    if (menu == nullptr) continue;
    std::string title = menu->title1;
    title.erase(0, title.find_first_not_of(' '));
    // For a title of blanks, the line above has erased everything; find_last_not_of then returns
    // npos, npos + 1 wraps to 0, and erasing from 0 in an empty string is allowed.
    title.erase(title.find_last_not_of(' ') + 1);
    if (!title.empty()) return title;
  }
  return book.map.files.empty() ? std::string() : book.map.files.front().name;
}

}  // namespace

std::string glyphText(const BookCourse& book, std::string_view bytes) {
  std::string glyphs;
  for (char byte : shownBytes(bytes, book.textInUtf8))
    glyphs += cp437Glyph(static_cast<std::uint8_t>(byte));
  return glyphs;
}

BookCourse readBookCourse(CheckedCourse& course) {
  CourseWalk& walk = course.walk();
  const CheckReport& report = course.report();
  BookCourse book;
  const ProgramState& state = walk.program.state;
  const ColorScheme& colors = state.colors;
  book.look = {colors, state.textInUtf8, state.noColor};
  book.menuNotes = state.menuNotes;
  book.textLook = textLookOf(book.look, false);
  book.questionForeground = colors.questionForeground;
  book.questionBackground = colors.questionBackground;
  book.textInUtf8 = state.textInUtf8;
  book.map.namesInUtf8 = state.textInUtf8;
  book.subjectActions.emplace_back("start", course.startAction());
  for (std::size_t key = 0; key < kFunctionKeys.size(); ++key) {
    book.subjectActions.emplace_back(std::string(kFunctionKeys[key]),
                                     state.functionKeyBindings[key]);
  }
  BookReader reader(walk, book);
  reader.addFile(FileRole::Subject, course.subjectName(), course.subjectName());
  for (const auto& [role, name] : walk.reached) {
    // The subject file is the book's first file whatever the walk makes of it.
    if (role != FileRole::Subject) reader.addFile(role, name, walk.placeIn(name, 1).file);
  }
  if (walk.answerKey) reader.addAnswerKey(*walk.answerKey);
  reader.readContents();
  reader.findWays();
  giveFindings(book, report);
  giveRightAnswers(book, walk);
  book.map.summary = summaryText(report.filesChecked(), report.errors(), report.warnings());
  book.map.errors = report.errors();
  book.map.warnings = report.warnings();
  book.title = courseTitle(book);
  namePages(book.map);
  indexWays(book.map);
  return book;
}

}  // namespace coursh

// Reading the notes log back, line by line. Each note follows the layout its header names (a
// table below): rules, the page a text note copies, the eleven typed lines. A banner or a note
// header with its time cuts the open note short, as it does when another learner's lines came
// between or the program ended while the comments window was open.
#include "report/notes_log.h"

#include <array>
#include <optional>
#include <utility>

#include "log_format/log_format.h"

namespace coursh {
namespace {

// The words of the notes log, as the screens write them.
constexpr std::string_view kBannerTitle = kNotesBannerTitle;
constexpr std::string_view kStampLead = "START: ";
// A stamp of a note header: date, one blank, time.
constexpr std::size_t kHeaderStampSize = 19;
constexpr std::string_view kStartItem = kStartingLead.substr(0, kStartingLead.size() - 1);

enum class NoteStep { DashRule, Page, Comments, LessRule, Done };

struct NoteLayout {
  // The lead of the header line, or the whole of it for the screens that write no file.
  std::string_view header;
  NoteScreen screen;
  // The lead is followed by the file zone "START: " date " " time.
  bool stamped;
  std::array<NoteStep, 4> steps;
};

using enum NoteStep;
// clang-format off
constexpr NoteLayout kNoteLayouts[] = {
    {kMenuNoteLead, NoteScreen::Menu, true, {DashRule, Comments, LessRule, Done}},
    {kTextNoteLead, NoteScreen::Text, true, {DashRule, Page, Comments, LessRule}},
    {kJumpNoteLead, NoteScreen::Jump, true, {Comments, Done, Done, Done}},
    {kQuestionNoteLead, NoteScreen::Question, true, {DashRule, Comments, Done, Done}},
    {kQuitScreenNote, NoteScreen::Quit, false, {Comments, Done, Done, Done}},
    {kShelloutScreenNote, NoteScreen::Shellout, false, {Comments, Done, Done, Done}},
};
// clang-format on

bool isRule(std::string_view text, char ruleChar) {
  return text.size() == static_cast<std::size_t>(kNotesRuleLength) &&
         text.find_first_not_of(ruleChar) == std::string_view::npos;
}

const NoteLayout& layoutOf(NoteScreen screen) {
  for (const NoteLayout& layout : kNoteLayouts) {
    if (layout.screen == screen) return layout;
  }
  return kNoteLayouts[0];
}

NoteStep stepOf(const LoggedNote& note, std::size_t step) {
  const NoteLayout& layout = layoutOf(note.screen);
  return step < layout.steps.size() ? layout.steps[step] : Done;
}

// label next to file zone "START: " next to date next to " " next to time.
std::optional<LoggedNote> stampedHeader(const NoteLayout& layout, std::string_view text) {
  ItemReader reader(text);
  if (!reader.literal(layout.header)) return std::nullopt;
  std::size_t at = text.rfind(kStampLead);
  if (at == std::string_view::npos || at < reader.position()) return std::nullopt;
  std::string_view stamp = text.substr(at + kStampLead.size());
  if (stamp.size() != kHeaderStampSize || stamp[10] != ' ') return std::nullopt;
  LogStamp parts{std::string(stamp.substr(0, 10)), std::string(stamp.substr(11))};
  if (!isLogDate(parts.date) || !isLogTime(parts.time)) return std::nullopt;
  std::optional<std::string_view> file = reader.zoneItem(at);
  if (!file) return std::nullopt;
  LoggedNote note;
  note.screen = layout.screen;
  note.file = std::string(*file);
  note.hasStamp = true;
  note.stamp = std::move(parts);
  return note;
}

std::optional<LoggedNote> headerOf(LineNumber number, std::string_view text) {
  for (const NoteLayout& layout : kNoteLayouts) {
    std::optional<LoggedNote> note;
    if (layout.stamped) {
      note = stampedHeader(layout, text);
    } else if (text == layout.header) {
      note = LoggedNote{};
      note->screen = layout.screen;
    }
    if (!note) continue;
    note->line = number;
    return note;
  }
  return std::nullopt;
}

// A line that ends the note open before it: a banner, or another note's header with its time.
bool cutsANoteShort(std::string_view text) {
  if (isRule(text, '>')) return true;
  std::optional<LoggedNote> header = headerOf(0, text);
  return header && header->hasStamp;
}

}  // namespace

void NotesLogReader::readLine(LineNumber number, std::string_view text) {
  if (expect_ == Expect::Note) {
    if (cutsANoteShort(text)) {
      closeNote(false);
    } else if (takeNoteLine(text)) {
      return;
    }
  }
  switch (expect_) {
    case Expect::BannerTitle:
      expect_ = Expect::BannerStart;
      if (text.starts_with(kBannerTitle)) {
        run_.subjectFile = std::string(text.substr(kBannerTitle.size()));
        return;
      }
      break;
    case Expect::BannerStart: {
      expect_ = Expect::BannerClose;
      ItemReader reader(text);
      std::optional<std::string_view> word = reader.zoneItem();
      std::optional<LogStamp> stamp;
      if (word && *word == kStartItem) stamp = readStamp(reader);
      if (stamp) {
        run_.hasStart = true;
        run_.start = std::move(*stamp);
        return;
      }
      break;
    }
    case Expect::BannerClose:
      expect_ = Expect::Anything;
      if (isRule(text, '>')) {
        currentRun();
        return;
      }
      break;
    case Expect::Anything:
    case Expect::Note:
      break;
  }
  // A banner cut short begins its run with what it has.
  expect_ = Expect::Anything;
  if (runOpen_) currentRun();
  if (text.empty()) return;
  if (isRule(text, '>')) {
    beginRun(number);
    return;
  }
  if (readHeader(number, text)) return;
  unreadable(number);
}

void NotesLogReader::finish() {
  if (expect_ == Expect::Note) closeNote(false);
  expect_ = Expect::Anything;
  endRun();
}

// The open note's next line; false when the line is no part of it, which closes the note.
bool NotesLogReader::takeNoteLine(std::string_view text) {
  auto advance = [&] {
    ++step_;
    if (stepOf(note_, step_) == Done) closeNote(true);
    return true;
  };
  switch (stepOf(note_, step_)) {
    case DashRule:
      if (isRule(text, '-')) return advance();
      break;
    case Page:
      if (isRule(text, '-')) return advance();
      if (note_.page.size() < kNotePageLines) {
        note_.page.emplace_back(text);
        return true;
      }
      break;
    case Comments:
      note_.comments.emplace_back(text);
      if (note_.comments.size() == kNoteCommentLines) return advance();
      return true;
    case LessRule:
      if (isRule(text, '<')) return advance();
      break;
    case Done:
      break;
  }
  closeNote(false);
  return false;
}

bool NotesLogReader::readHeader(LineNumber number, std::string_view text) {
  std::optional<LoggedNote> header = headerOf(number, text);
  if (!header) return false;
  currentRun();
  note_ = std::move(*header);
  step_ = 0;
  expect_ = Expect::Note;
  return true;
}

void NotesLogReader::closeNote(bool complete) {
  note_.complete = complete;
  ++notes_;
  ++currentRun().notes;
  taker_.note(note_);
  note_ = LoggedNote{};
  expect_ = Expect::Anything;
}

void NotesLogReader::beginRun(LineNumber number) {
  endRun();
  run_ = NotesRun{};
  run_.number = ++runs_;
  run_.line = number;
  runOpen_ = true;
  runBegun_ = false;
  expect_ = Expect::BannerTitle;
}

void NotesLogReader::endRun() {
  if (runOpen_) taker_.notesRunEnds(currentRun());
  runOpen_ = false;
  runBegun_ = false;
}

// The run that the next note or unreadable line belongs to, its beginning handed on.
NotesRun& NotesLogReader::currentRun() {
  if (!runOpen_) {
    run_ = NotesRun{};
    runOpen_ = true;
  }
  if (!runBegun_) {
    taker_.notesRunBegins(run_);
    runBegun_ = true;
  }
  return run_;
}

void NotesLogReader::unreadable(LineNumber number) {
  ++unreadable_;
  addLine(currentRun().unreadable, number);
  taker_.unreadableNotesLine(number);
}

}  // namespace coursh

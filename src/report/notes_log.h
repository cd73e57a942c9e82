// The notes log read back for a teacher, note by note as the log goes: each run's banner, then
// each note with the screen and file it was written on, its time, the page a text note copies and
// the lines the learner typed. A note is handed on as soon as its last line is read, so the
// reader holds one note, whatever the size of the log.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/log_items.h"
#include "report/log_lines.h"

namespace coursh {

// The screens a note is written on, in the words of their headers.
enum class NoteScreen { Menu, Text, Jump, Question, Quit, Shellout };

// The comments window takes this many lines, and a text note copies at most this many of the page.
inline constexpr std::size_t kNoteCommentLines = 11;
inline constexpr std::size_t kNotePageLines = 13;

struct LoggedNote {
  LineNumber line = 0;  // the header
  NoteScreen screen = NoteScreen::Menu;
  std::string file;       // empty on the quit and command-interpreter screens, which name none
  bool hasStamp = false;  // those two screens write no time either
  LogStamp stamp;
  std::vector<std::string> page;      // a text note: the lines of the page on the screen
  std::vector<std::string> comments;  // as typed, empty lines included
  // Every line of its layout is there; a note cut short (the program ended while the window was
  // open, another learner's lines came between) keeps what it has.
  bool complete = false;
};

struct NotesRun {
  // The run's banner is the log's number-th; 0 for notes before any banner.
  std::size_t number = 0;
  LineNumber line = 0;
  std::string subjectFile;
  bool hasStart = false;
  LogStamp start;
  // Known when the run ends.
  std::size_t notes = 0;
  std::vector<LineRange> unreadable;
};

// What takes the notes log as it is read: a run begins, its notes and the lines that fit no
// record come in the order of the log, and the run ends.
class NotesTaker {
 public:
  virtual ~NotesTaker() = default;
  virtual void notesRunBegins(const NotesRun& run) = 0;
  virtual void note(const LoggedNote& note) = 0;
  virtual void unreadableNotesLine(LineNumber line) = 0;
  virtual void notesRunEnds(const NotesRun& run) = 0;
};

class NotesLogReader : public LineReader {
 public:
  explicit NotesLogReader(NotesTaker& taker) : taker_(taker) {}

  void readLine(LineNumber number, std::string_view text) override;
  // The lines have ended: an open note and the last run are handed on.
  void finish();

  std::size_t runs() const { return runs_; }
  std::size_t notes() const { return notes_; }
  LineNumber unreadableLines() const { return unreadable_; }

 private:
  enum class Expect { Anything, BannerTitle, BannerStart, BannerClose, Note };

  bool takeNoteLine(std::string_view text);
  bool readHeader(LineNumber number, std::string_view text);
  void closeNote(bool complete);
  void beginRun(LineNumber number);
  void endRun();
  NotesRun& currentRun();
  void unreadable(LineNumber number);

  NotesTaker& taker_;
  Expect expect_ = Expect::Anything;
  NotesRun run_;
  bool runOpen_ = false;
  bool runBegun_ = false;
  LoggedNote note_;
  // The place in its layout of the open note's next line.
  std::size_t step_ = 0;
  std::size_t runs_ = 0;
  std::size_t notes_ = 0;
  LineNumber unreadable_ = 0;
};

}  // namespace coursh

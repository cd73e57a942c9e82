// Typed-line entry: the line is kept apart from the screen and shown from where the entry began
// by the console's own character rule, so a long line wraps and can scroll like any other text.
// The editor remembers the cell of every byte it has shown, moved up whenever the screen scrolls,
// and writes a byte again into its own cell, so editing a line never scrolls the screen.
#include "services/console/line_entry.h"

#include <array>
#include <cassert>
#include <vector>

#include "services/base/ascii.h"
#include "services/base/program_end.h"
#include "services/console/console.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

constexpr std::size_t kTabStop = 8;

enum class Command {
  kType,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kWordLeft,
  kWordRight,
  kHome,
  kEnd,
  kDeleteToEnd,
  kErase,
  kTab,
  kToggleInsert,
  kAccept,
  kBreak,
  kNothing,   // Ctrl-J: ends insert mode and does nothing else
  kNoLegend,  // Ctrl-T: this console has no function-key legend to show
  kBell,
  kIgnore,
};

using C = Command;

// The character keys below 32. Ctrl with A, D, O, P, Q, S, V to Z types its byte.
constexpr std::array<Command, 32> kControlKeys = {
    C::kIgnore,    C::kType,        C::kWordLeft,     C::kBreak,  // 0, Ctrl-A, B, C
    C::kType,      C::kDeleteToEnd, C::kWordRight,    C::kBell,   // Ctrl-D, E, F, G
    C::kBackspace, C::kTab,         C::kNothing,      C::kHome,   // Ctrl-H, I, J, K
    C::kBell,      C::kAccept,      C::kEnd,          C::kType,   // Ctrl-L, M, N, O
    C::kType,      C::kType,        C::kToggleInsert, C::kType,   // Ctrl-P, Q, R, S
    C::kNoLegend,  C::kErase,       C::kType,         C::kType,   // Ctrl-T, U, V, W
    C::kType,      C::kType,        C::kType,         C::kErase,  // Ctrl-X, Y, Z, Esc
    C::kRight,     C::kLeft,        C::kBell,         C::kBell,   // Ctrl-\, ], ^, _
};

struct ExtendedKeys {
  int first;
  int last;
  Command command;
};

// Every extended key not listed here is ignored: F1 to F12, PgUp, PgDn, Alt with a digit ...
constexpr std::array<ExtendedKeys, 16> kExtendedKeys = {{
    {kScanLeft, kScanLeft, C::kLeft},
    {kScanRight, kScanRight, C::kRight},
    {kScanCtrlLeft, kScanCtrlLeft, C::kWordLeft},
    {kScanCtrlRight, kScanCtrlRight, C::kWordRight},
    {kScanHome, kScanHome, C::kHome},
    {kScanEnd, kScanEnd, C::kEnd},
    {kScanCtrlEnd, kScanCtrlEnd, C::kDeleteToEnd},
    {kScanIns, kScanIns, C::kToggleInsert},
    {kScanDel, kScanDel, C::kDelete},
    {kScanUp, kScanUp, C::kBell},
    {kScanDown, kScanDown, C::kBell},
    {kScanCtrlPgDn, kScanCtrlHome, C::kBell},
    {16, 25, C::kBell},  // Alt with a letter
    {30, 38, C::kBell},
    {44, 50, C::kBell},
    {135, 140, C::kBell},  // F11 and F12 with Shift, Ctrl or Alt
}};

Command commandOf(Key key) {
  if (key.extended) {
    for (const ExtendedKeys& keys : kExtendedKeys) {
      if (key.code >= keys.first && key.code <= keys.last) return keys.command;
    }
    return C::kIgnore;
  }
  if (key.code >= static_cast<int>(kControlKeys.size())) return C::kType;
  return kControlKeys[static_cast<std::size_t>(key.code)];
}

bool endsInsertMode(Command command) {
  switch (command) {
    case C::kLeft:
    case C::kRight:
    case C::kWordLeft:
    case C::kWordRight:
    case C::kHome:
    case C::kEnd:
    case C::kDeleteToEnd:
    case C::kErase:
    case C::kNothing:
    case C::kAccept:
      return true;
    default:
      return false;
  }
}

bool isWordByte(char byte) { return isAsciiDigit(byte) || isAsciiLetter(byte); }

struct Place {
  int row;
  int column;
};

class LineEditor {
 public:
  explicit LineEditor(Console& console) : console_(console), screen_(console.screen()) {}

  // Reads keys until Enter; character keys are typed here, the rest carried out.
  std::string readLine() {
    for (;;) {
      const Key key = console_.waitKey();
      Command command = commandOf(key);
      if (endsInsertMode(command)) insertMode_ = false;
      if (command == C::kAccept) break;
      if (command == C::kType) {
        typeByte(characterOf(key));
        continue;
      }
      carryOut(command);
    }
    // The line end goes from wherever the point is, even in the middle of the line.
    console_.writeLine("");
    return line_;
  }

  // The line as typed so far.
  const std::string& line() const { return line_; }

 private:
  void carryOut(Command command) {
    std::size_t length = line_.size();
    switch (command) {
      case C::kBackspace:
        if (point_ > 0) {
          --point_;
          line_.erase(point_, 1);
        } else if (!line_.empty()) {
          line_.erase(0, 1);
        } else {
          return;
        }
        return show(point_, line_.size(), length);
      case C::kDelete:
        if (point_ == length) return;
        line_.erase(point_, 1);
        return show(point_, line_.size(), length);
      case C::kLeft:
        if (point_ > 0) --point_;
        return placeCursor(point_);
      case C::kRight:
        if (point_ == length) {
          typeByte(' ');
          return;
        }
        ++point_;
        return placeCursor(point_);
      case C::kWordLeft:
        while (point_ > 0 && !isWordByte(line_[point_ - 1])) --point_;
        while (point_ > 0 && isWordByte(line_[point_ - 1])) --point_;
        return placeCursor(point_);
      case C::kWordRight:
        while (point_ < length && isWordByte(line_[point_])) ++point_;
        while (point_ < length && !isWordByte(line_[point_])) ++point_;
        return placeCursor(point_);
      case C::kHome:
        point_ = 0;
        return placeCursor(point_);
      case C::kEnd:
        point_ = length;
        return placeCursor(point_);
      case C::kDeleteToEnd:
        line_.erase(point_);
        return show(point_, point_, length);
      case C::kErase:
        line_.clear();
        point_ = 0;
        return show(0, 0, length);
      case C::kTab:
        // Blanks as if typed, up to the next multiple of 8 in the line; at least one.
        do {
          if (!typeByte(' ')) return;
        } while (point_ % kTabStop != 0);
        return;
      case C::kToggleInsert:
        insertMode_ = !insertMode_;
        return;
      case C::kBreak:
        throw FatalError{"", true, {}};
      case C::kBell:
        return console_.beep();
      case C::kType:  // typed by the caller, which has the byte
      case C::kAccept:
      case C::kNothing:
      case C::kNoLegend:
      case C::kIgnore:
        return;
    }
  }

  // Puts a byte at the point, overwriting or inserting; false (and a bell) when the line is full.
  bool typeByte(char byte) {
    std::size_t length = line_.size();
    bool grows = insertMode_ || point_ == length;
    if (grows && length >= kMaxTypedLine) {
      console_.beep();
      return false;
    }
    if (grows) {
      line_.insert(point_, 1, byte);
    } else {
      line_[point_] = byte;
    }
    ++point_;
    show(point_ - 1, insertMode_ ? line_.size() : point_, length);
    return true;
  }

  // Writes the bytes from..to again, blanks the cells of a line that was `oldLength` long and
  // has shrunk, and puts the cursor on the point.
  void show(std::size_t from, std::size_t to, std::size_t oldLength) {
    placeCursor(from);
    for (std::size_t i = from; i < to; ++i) writeTracked(i);
    for (std::size_t i = line_.size(); i < oldLength; ++i) {
      moveTo(cells_[i]);
      console_.writeText(" ");
    }
    placeCursor(point_);
  }

  // The cursor where byte `index` of the line goes.
  void placeCursor(std::size_t index) {
    if (index < cells_.size()) return moveTo(cells_[index]);
    // Nothing shown yet: the cursor still stands where the entry began.
    if (index == 0) return;
    // Just after the last byte shown. If that byte is in column 80 the cursor must be pending,
    // which only writing the byte again can reach.
    writeTracked(index - 1);
  }

  // A line of at most 255 bytes spans five rows at most, so its cells never scroll off the top.
  void moveTo(Place place) {
    assert(place.row >= 1);
    console_.moveCursor(place.row, place.column);
  }

  // Writes one byte of the line and notes its cell. A byte shown before goes back to its own cell;
  // a new one follows the last by the character rule, which may scroll.
  void writeTracked(std::size_t index) {
    assert(index <= cells_.size());
    std::string_view byte(&line_[index], 1);
    if (index < cells_.size()) {
      moveTo(cells_[index]);
      console_.writeText(byte);
      return;
    }
    // A pending cursor on row 24 or 25 scrolls rows 1 to 24 before the byte goes down.
    if (screen_.cursorColumn() > kScreenColumns && screen_.cursorRow() >= kScrollingRows) {
      for (Place& place : cells_) {
        if (place.row <= kScrollingRows) --place.row;
      }
    }
    console_.writeText(byte);
    cells_.push_back(Place{screen_.cursorRow(), screen_.cursorColumn() - 1});
  }

  Console& console_;
  Screen& screen_;
  std::string line_;
  std::size_t point_ = 0;
  bool insertMode_ = false;
  // The cell where each byte of the line was last shown; cells past the end of a shrunk line
  // are kept so that they can be blanked and the cursor placed there.
  std::vector<Place> cells_;
};

// Tells the back end that a line is being typed, for as long as it is, whatever way it ends.
class TypedLineEntry {
 public:
  explicit TypedLineEntry(Console& console) : console_(console) {
    console_.setTypedLineEntry(true);
  }
  ~TypedLineEntry() { console_.setTypedLineEntry(false); }
  TypedLineEntry(const TypedLineEntry&) = delete;
  TypedLineEntry& operator=(const TypedLineEntry&) = delete;

 private:
  Console& console_;
};

}  // namespace

std::string readTypedLine(Console& console, std::string_view prompt, const KeepOnEnd& keepOnEnd) {
  if (!prompt.empty()) console.writeText(prompt);
  TypedLineEntry entry(console);
  LineEditor editor(console);
  try {
    return editor.readLine();
  } catch (const ProgramEnd&) {
    if (keepOnEnd && !editor.line().empty()) keepOnEnd(editor.line());
    throw;
  }
}

}  // namespace coursh

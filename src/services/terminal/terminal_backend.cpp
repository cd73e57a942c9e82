// The curses back end. curses sets the terminal up, knows its size and draws the notice and, on
// terminals the painter cannot drive, the screen; everywhere else the painter writes the screen
// itself. Both paths keep one record of what the terminal shows, to draw only what changes.
#include "services/terminal/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "services/console/screen.h"
#include "services/terminal/terminal_colors.h"
#include "services/terminal/terminal_glyphs.h"
#include "services/terminal/terminal_painter.h"
#include "services/terminal/terminal_strings.h"

namespace coursh {
namespace {

constexpr std::string_view kNotTerminal =
    "cannot open the terminal (use --keys for a headless run)";

// Writes all of `bytes` to the terminal.
void writeToTerminal(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd output = {STDOUT_FILENO, POLLOUT, 0};
      poll(&output, 1, -1);
      continue;
    }
    return;  // the terminal has gone; the key wait finds out
  }
}

// The notice, cut at blanks into lines of at most `width` columns.
std::vector<std::string> noticeLines(int columns, int rows) {
  std::string notice = "Please make the terminal at least 80x25; it is " + std::to_string(columns) +
                       "x" + std::to_string(rows) + " now. F10 leaves coursh.";
  std::vector<std::string> lines;
  auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::size_t start = 0;
  while (start < notice.size() && static_cast<int>(lines.size()) < rows) {
    std::size_t end = std::min(notice.size(), start + width);
    if (end < notice.size()) {
      std::size_t blank = notice.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    lines.push_back(notice.substr(start, end - start));
    start = end;
    while (start < notice.size() && notice[start] == ' ') ++start;
  }
  return lines;
}

// What the terminal shows, as far as this program drew it.
struct ShownScreen {
  ScreenCells cells{};
  int cursorRow = 1;
  int cursorColumn = 1;
  std::uint64_t version = 0;
  bool valid = false;
};

class TerminalBackend : public InteractiveBackend {
 public:
  explicit TerminalBackend(const TerminalOptions& options)
      : InteractiveBackend(options, STDIN_FILENO) {}
  ~TerminalBackend() override { restore({}); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Empty when the terminal is open, else why it is not.
  std::string open();

  void present(const Screen& screen) override;
  void bell() override;
  void restore(std::string_view lastWords) override;

 protected:
  bool screenSeen() const override { return !tooSmall_; }
  void resized() override;
  void leaveTerminal() override;
  void takeTerminal() override;

 private:
  void setUpCurses();
  void setInputMode();
  void showNotice();
  void paint(const ScreenCells& cells, int cursorRow, int cursorColumn);
  void paintWithPainter(const ScreenCells& cells, int cursorRow, int cursorColumn, bool all);
  void paintWithCurses(const ScreenCells& cells, int cursorRow, int cursorColumn, bool all);
  // curses takes the terminal again and clears it (after a command, the alternate screen).
  void cursesTakesTerminal();
  void showCursor(bool shown);
  void armCrashRestore();
  cchar_t character(const Cell& cell);

  SCREEN* terminal_ = nullptr;
  termios shellMode_{};
  bool shellModeKnown_ = false;
  ColorMode colorMode_ = ColorMode::kNone;
  std::optional<ColorPairs> pairs_;
  GlyphTable glyphs_;
  // Paints through the terminal's own strings where it has those the painter needs; else curses
  // paints.
  std::optional<TerminalPainter> painter_;
  PasteStrings paste_;
  std::string handBack_;

  ShownScreen shown_;
  bool repaintAll_ = true;
  bool tooSmall_ = false;
  bool cursorHidden_ = false;
};

std::string TerminalBackend::open() {
  // Only the character type: numbers must keep reading and printing with a decimal point.
  std::setlocale(LC_CTYPE, "");
  bool utf8 = localeIsUtf8();
  startKeys(utf8);
  shellModeKnown_ = tcgetattr(STDIN_FILENO, &shellMode_) == 0;
  if (!startSignals()) return std::string(kNotTerminal);

  use_tioctl(TRUE);
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) return std::string(kNotTerminal);
  if (!canPlaceCursor()) {
    const char* name = termname();
    std::string why = "the terminal '" + std::string(name == nullptr ? "" : name) +
                      "' cannot place its cursor (use --plain for plain lines of text, or --keys "
                      "for a headless run)";
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    return why;
  }
  glyphs_ = makeGlyphTable(utf8);
  setUpCurses();
  return {};
}

void TerminalBackend::setUpCurses() {
  setInputMode();
  noecho();
  nonl();
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, TRUE);
  colorMode_ = has_colors() ? colorModeFor(capabilityNumber("colors"), capabilityNumber("pairs"))
                            : ColorMode::kNone;
  if (std::optional<TerminalStrings> strings = painterStrings(colorMode_)) {
    painter_.emplace(std::move(*strings), pensFor(colorMode_), glyphs_.text);
  } else if (colorMode_ != ColorMode::kNone && start_color() != ERR) {
    // Only curses paints with colour pairs; they are made as they are first used.
    pairs_.emplace(colorMode_, COLOR_PAIRS);
  } else {
    colorMode_ = ColorMode::kNone;
  }
  paste_ = pasteStrings();
  handBack_ = handBackBytes(paste_.off);
  curs_set(1);
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  clearok(curscr, TRUE);
  // A screen that curses has never suspended flushes its output after every cursor movement, which
  // sends a repaint as some twenty small writes; once suspended and resumed (the first refresh does
  // that), a repaint leaves in one write. Nor does a repaint stop to look for typed keys: each look
  // flushes too, and the keys wait in the decoder all the same.
  endwin();
  typeahead(-1);
  writeToTerminal(paste_.on);
  armCrashRestore();
}

// Raw input, kept by curses as its program mode and brought back after a command.
void TerminalBackend::setInputMode() {
  raw();
  termios mode{};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    makeRawInput(mode);
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  def_prog_mode();
}

void TerminalBackend::armCrashRestore() {
  signals().armCrashRestore(handBack_, shellModeKnown_ ? &shellMode_ : nullptr);
}

void TerminalBackend::resized() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  repaintAll_ = true;
  clearok(curscr, TRUE);
}

void TerminalBackend::showCursor(bool shown) {
  if (cursorHidden_ != shown) return;
  curs_set(shown ? 1 : 0);
  cursorHidden_ = !shown;
}

void TerminalBackend::cursesTakesTerminal() {
  if (painter_) {
    writeToTerminal(painter_->plain());
    painter_->forget();
  }
  clearok(curscr, TRUE);
  erase();
  refresh();
}

// While the terminal is smaller than the screen, only this shows.
void TerminalBackend::showNotice() {
  cursesTakesTerminal();
  showCursor(false);
  std::vector<std::string> lines = noticeLines(COLS, LINES);
  // The painter clears and writes it itself: curses no longer knows where the cursor is.
  if (painter_) return writeToTerminal(painter_->notice(lines));
  for (std::size_t row = 0; row < lines.size(); ++row) {
    mvaddnstr(static_cast<int>(row), 0, lines[row].c_str(), static_cast<int>(lines[row].size()));
  }
  refresh();
}

void TerminalBackend::present(const Screen& screen) {
  if (terminal_ == nullptr || handedBack()) return;
  if (tooSmall_) {
    if (repaintAll_) showNotice();
    repaintAll_ = false;
    // Once it is large enough again, everything is drawn anew.
    shown_.valid = false;
    return;
  }
  if (!repaintAll_ && shown_.valid && screen.version() == shown_.version) return;
  paint(screen.cells(), screen.shownCursorRow(), screen.shownCursorColumn());
  shown_.version = screen.version();
}

void TerminalBackend::paint(const ScreenCells& cells, int cursorRow, int cursorColumn) {
  bool all = repaintAll_ || !shown_.valid;
  if (painter_) {
    paintWithPainter(cells, cursorRow, cursorColumn, all);
  } else {
    paintWithCurses(cells, cursorRow, cursorColumn, all);
  }
  shown_.cells = cells;
  shown_.cursorRow = cursorRow;
  shown_.cursorColumn = cursorColumn;
  shown_.valid = true;
  repaintAll_ = false;
  showCursor(true);
}

void TerminalBackend::paintWithPainter(const ScreenCells& cells, int cursorRow, int cursorColumn,
                                       bool all) {
  // curses takes the terminal back first, and the painter then draws every cell.
  if (all) cursesTakesTerminal();
  writeToTerminal(painter_->frame(cells, cursorRow, cursorColumn));
}

void TerminalBackend::paintWithCurses(const ScreenCells& cells, int cursorRow, int cursorColumn,
                                      bool all) {
  if (all) erase();
  // Each row goes to curses in one call, from its first changed cell to its last: curses compares
  // with what the terminal shows in any case, and a call per cell costs more than the cells
  // themselves.
  std::array<cchar_t, kScreenColumns> run{};
  for (int row = 0; row < kScreenRows; ++row) {
    const std::size_t start = static_cast<std::size_t>(row) * kScreenColumns;
    std::size_t first = 0;
    std::size_t last = kScreenColumns;
    if (!all) {
      while (first < last && cells[start + first] == shown_.cells[start + first]) ++first;
      if (first == last) continue;
      while (cells[start + last - 1] == shown_.cells[start + last - 1]) --last;
    }
    for (std::size_t column = first; column < last; ++column) {
      run[column - first] = character(cells[start + column]);
    }
    // Written in place: nothing moves, not even at the corner of the terminal.
    mvadd_wchnstr(row, static_cast<int>(first), run.data(), static_cast<int>(last - first));
  }
  move(cursorRow - 1, cursorColumn - 1);
  refresh();
}

cchar_t TerminalBackend::character(const Cell& cell) {
  Pen pen = penFor(cell.attribute, colorMode_);
  attr_t attributes = A_NORMAL;
  if (pen.blink) attributes |= A_BLINK;
  if (pen.bold) attributes |= A_BOLD;
  if (pen.reverse) attributes |= A_REVERSE;
  short pair = pairs_ ? pairs_->pairOf(pen) : 0;
  std::array<wchar_t, 2> text = {glyphs_.wide[cell.byte], L'\0'};
  cchar_t character{};
  setcchar(&character, text.data(), attributes, pair, nullptr);
  return character;
}

void TerminalBackend::bell() {
  if (terminal_ != nullptr && !handedBack()) beep();
}

void TerminalBackend::leaveTerminal() {
  if (terminal_ == nullptr) return;
  signals().disarmCrashRestore();
  if (painter_) writeToTerminal(painter_->plain());
  writeToTerminal(paste_.off);
  endwin();
}

// The terminal back from a command or a stop: its size may have changed meanwhile, and what was
// written there is not what the screen holds, so everything is drawn again.
void TerminalBackend::takeTerminal() {
  if (terminal_ == nullptr) return;
  reset_prog_mode();
  writeToTerminal(paste_.on);
  armCrashRestore();
  resized();
  if (painter_) painter_->forget();
}

void TerminalBackend::restore(std::string_view lastWords) {
  if (terminal_ == nullptr) return;
  if (!handedBack()) leaveTerminal();
  delscreen(terminal_);
  terminal_ = nullptr;
  signals().uninstall();
  if (!lastWords.empty()) {
    std::fwrite(lastWords.data(), 1, lastWords.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeTerminalBackend(const TerminalOptions& options,
                                                    std::string& whyNot) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    whyNot = kNotTerminal;
    return nullptr;
  }
  auto backend = std::make_unique<TerminalBackend>(options);
  whyNot = backend->open();
  if (!whyNot.empty()) return nullptr;
  return backend;
}

}  // namespace coursh

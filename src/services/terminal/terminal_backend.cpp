// The terminal console on ncursesw, the one file that includes curses. curses only draws: keys
// are read from the input here and decoded by terminal_keys, and signals wake the key wait
// through a pipe. Whatever way the program leaves, the terminal is handed back as it was found.
#include "services/terminal/terminal_backend.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "services/base/cp437.h"
#include "services/base/program_end.h"
#include "services/console/screen.h"
#include "services/terminal/terminal_keys.h"
#include "services/terminal/terminal_painter.h"

namespace coursh {
namespace {

// How long the bytes of an unfinished sequence wait for the rest before they count as typed
// (a lone ESC is then the Esc key).
constexpr std::chrono::milliseconds kEscapeDelay{25};
constexpr std::size_t kReadChunk = 256;

// What a signal handler reaches: it can touch nothing but these. gTerminalOpen and the previous
// terminate handler let an uncaught exception give the terminal back before the process dies.
volatile std::sig_atomic_t gEndRequested = 0;
volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gWakeFd = -1;
volatile std::sig_atomic_t gTerminalOpen = 0;
std::terminate_handler gPreviousTerminate = nullptr;

void wakeKeyWait() {
  int savedErrno = errno;
  int fd = gWakeFd;
  if (fd >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

extern "C" void onEndSignal(int) {
  gEndRequested = 1;
  wakeKeyWait();
}

extern "C" void onResizeSignal(int) {
  gResized = 1;
  wakeKeyWait();
}

// SIGINT and SIGQUIT come only while a command runs (raw mode turns the keys into bytes): they
// are the command's to act on, and must not end the program, nor be ignored by the command.
extern "C" void onCommandSignal(int) {}

void onTerminate() {
  if (gTerminalOpen != 0) {
    gTerminalOpen = 0;
    endwin();
  }
  if (gPreviousTerminate != nullptr) gPreviousTerminate();
  std::abort();
}

struct HandledSignal {
  int number;
  void (*handler)(int);
};
constexpr std::array<HandledSignal, 5> kHandledSignals = {{
    {SIGTERM, onEndSignal},
    {SIGHUP, onEndSignal},
    {SIGWINCH, onResizeSignal},
    {SIGINT, onCommandSignal},
    {SIGQUIT, onCommandSignal},
}};

// The console's colours 0..7 as curses numbers them.
constexpr std::array<short, 8> kCursesColors = {COLOR_BLACK,  COLOR_BLUE, COLOR_GREEN,
                                                COLOR_CYAN,   COLOR_RED,  COLOR_MAGENTA,
                                                COLOR_YELLOW, COLOR_WHITE};
constexpr int kLightColors = 8;
constexpr int kBackgrounds = 8;
// Cell attribute: blink x 128 + background x 16 + foreground.
constexpr int kBlinkBit = 128;

enum class ColorMode { kNone, kEight, kSixteen };

// A string capability of the terminal, or nothing when it has none.
const char* capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // curses marks a capability that is no string with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return nullptr;
  return value;
}

// Padding ("$<5>", a delay for terminals of long ago) is for tputs to act on; written as it stands
// it shows.
std::string withoutPadding(std::string_view text) {
  std::string kept;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::size_t close = text.find('>', i);
    if (text.compare(i, 2, "$<") == 0 && close != std::string_view::npos) {
      i = close;
      continue;
    }
    kept += text[i];
  }
  return kept;
}

std::string capabilityText(const char* name) {
  const char* value = capability(name);
  return value == nullptr ? std::string() : withoutPadding(value);
}

bool hasFlag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// A terminal that cannot place its cursor (TERM=dumb) cannot show a screen.
bool canPlaceCursor() { return capability("cup") != nullptr; }

// Writes all of `bytes` to the terminal.
void writeToTerminal(const std::string& bytes) {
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

using Clock = std::chrono::steady_clock;
// The cells of the screen, row by row.
using Grid = std::array<Cell, static_cast<std::size_t>(kScreenRows* kScreenColumns)>;

class TerminalBackend : public ConsoleBackend {
 public:
  TerminalBackend() : decoder_(false) {}
  ~TerminalBackend() override { restore({}); }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  bool open();

  void present(const Screen& screen) override;
  std::string waitKey(const Screen& screen) override;
  std::string pollKey(const Screen& screen) override;
  void discardKeys() override;
  void bell() override;
  void suspend() override;
  void resume() override;
  void restore(std::string_view lastWords) override;
  bool interactive() const override { return true; }

 private:
  bool active() const { return terminal_ != nullptr && !suspended_; }
  void installSignals();
  void restoreSignals();
  void setInputMode();
  void setUpColors();
  void setUpGlyphs(bool utf8);
  void setUpPainter();
  // Before curses writes to the terminal itself: plain colours, and the screen to be drawn anew.
  void handToCurses();
  void takeResize();
  void showNotice();
  // Draws the cells that differ from what is shown (all of them after a resize or a command).
  void paint(const Grid& cells, int cursorRow, int cursorColumn);
  void paintWithCurses(const Grid& cells, int cursorRow, int cursorColumn);
  cchar_t character(const Cell& cell) const;
  void readInput();
  void throwIfEnding() const;

  SCREEN* terminal_ = nullptr;
  bool suspended_ = false;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::array<struct sigaction, kHandledSignals.size()> previousSignals_{};

  TerminalKeyDecoder decoder_;
  Clock::time_point heldSince_{};
  bool inputGone_ = false;

  std::array<wchar_t, 256> glyphs_{};
  ColorMode colorMode_ = ColorMode::kNone;
  // When there are pairs to spare, pair 0 (the terminal's own colours) is never used.
  bool sparePairs_ = false;
  // Paints through the terminal's own strings where it has those the painter needs; else curses
  // paints.
  std::optional<TerminalPainter> painter_;

  // What the terminal shows now, to draw only what changes.
  Grid shown_{};
  int shownCursorRow_ = 1;
  int shownCursorColumn_ = 1;
  std::uint64_t shownVersion_ = 0;
  bool shownValid_ = false;
  bool repaintAll_ = true;
  bool tooSmall_ = false;
  bool cursorHidden_ = false;
};

bool TerminalBackend::open() {
  // Only the character type: numbers must keep reading and printing with a decimal point.
  std::setlocale(LC_CTYPE, "");
  bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = TerminalKeyDecoder(utf8);

  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  // Before curses starts, so that it keeps its own handlers off these signals.
  installSignals();

  use_tioctl(TRUE);
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ != nullptr && !canPlaceCursor()) {
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
  }
  if (terminal_ == nullptr) {
    restoreSignals();
    return false;
  }
  gTerminalOpen = 1;
  gPreviousTerminate = std::set_terminate(onTerminate);

  setInputMode();
  noecho();
  nonl();
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, TRUE);
  setUpColors();
  setUpGlyphs(utf8);
  setUpPainter();
  curs_set(1);
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  clearok(curscr, TRUE);
  // A screen that curses has never suspended flushes its output after every cursor movement, which
  // sends a repaint as some twenty small writes; once suspended and resumed (the first refresh does
  // that), a repaint leaves in one write. Nor does a repaint stop to look for typed keys: each look
  // flushes too, and the keys wait in the decoder all the same.
  endwin();
  typeahead(-1);
  return true;
}

void TerminalBackend::installSignals() {
  gWakeFd = wakeWrite_;
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = kHandledSignals[i].handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(kHandledSignals[i].number, &action, &previousSignals_[i]);
  }
}

void TerminalBackend::restoreSignals() {
  for (std::size_t i = 0; i < kHandledSignals.size(); ++i) {
    sigaction(kHandledSignals[i].number, &previousSignals_[i], nullptr);
  }
  gWakeFd = -1;
  close(wakeRead_);
  close(wakeWrite_);
  wakeRead_ = wakeWrite_ = -1;
}

// Raw input: every key arrives as the bytes the terminal sends, Ctrl-C, Ctrl-S, Ctrl-Z and CR
// included. curses keeps this as its program mode and brings it back after a command.
void TerminalBackend::setInputMode() {
  raw();
  struct termios mode {};
  if (tcgetattr(STDIN_FILENO, &mode) == 0) {
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | BRKINT | PARMRK);
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &mode);
  }
  def_prog_mode();
}

// Colour pairs for every foreground on every background: 16 x 8 where the terminal has 16
// colours, else 8 x 8 with bold for the light colours.
void TerminalBackend::setUpColors() {
  if (!has_colors() || start_color() == ERR) return;
  int foregrounds = 0;
  if (COLORS >= 16 && COLOR_PAIRS >= 16 * kBackgrounds) {
    colorMode_ = ColorMode::kSixteen;
    foregrounds = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 8 * kBackgrounds) {
    colorMode_ = ColorMode::kEight;
    foregrounds = 8;
  } else {
    return;
  }
  int slots = foregrounds * kBackgrounds;
  sparePairs_ = COLOR_PAIRS > slots;
  for (int slot = 0; slot < slots; ++slot) {
    int foreground = slot % foregrounds;
    int background = slot / foregrounds;
    auto color = static_cast<short>(kCursesColors[static_cast<std::size_t>(foreground % 8)] +
                                    (foreground >= kLightColors ? kLightColors : 0));
    short pair = 0;
    if (sparePairs_) {
      pair = static_cast<short>(slot + 1);
    } else {
      // Pair 0 is the terminal's own colours: give it light grey on black, the usual text.
      pair = static_cast<short>(slot == 7 ? 0 : slot == 0 ? 7 : slot);
    }
    if (pair != 0) init_pair(pair, color, kCursesColors[static_cast<std::size_t>(background)]);
  }
}

// Each byte's glyph as a wide character; where a glyph cannot be shown in one column (or the
// locale is not UTF-8) its ASCII stand-in.
void TerminalBackend::setUpGlyphs(bool utf8) {
  for (int byte = 0; byte < 256; ++byte) {
    auto index = static_cast<std::size_t>(byte);
    char ascii = cp437Ascii(static_cast<std::uint8_t>(byte));
    if (ascii < 32 || ascii > 126) ascii = '?';
    glyphs_[index] = static_cast<wchar_t>(static_cast<unsigned char>(ascii));
    if (byte == 0) glyphs_[index] = L' ';
    if (!utf8 || byte == 0) continue;
    std::string_view glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
    std::mbstate_t state{};
    wchar_t wide = 0;
    std::size_t used = std::mbrtowc(&wide, glyph.data(), glyph.size(), &state);
    if (used == glyph.size() && wide != 0 && wcwidth(wide) == 1) glyphs_[index] = wide;
  }
}

// The painter works from the terminal's strings: the cursor placed by row and column, colours set
// by their numbers, and no scrolling when the last cell of the screen is written (either no
// automatic margin, or one that waits for the next character). curses paints on any other.
void TerminalBackend::setUpPainter() {
  const char* moveTo = capability("cup");
  const char* foreground = capability("setaf");
  const char* background = capability("setab");
  bool wrapsAtCorner = hasFlag("am") && !hasFlag("xenl");
  bool colors = colorMode_ != ColorMode::kNone;
  if (moveTo == nullptr || wrapsAtCorner ||
      (colors && (foreground == nullptr || background == nullptr))) {
    return;
  }
  TerminalStrings strings;
  strings.reset = capabilityText("sgr0") + (colors ? capabilityText("op") : std::string());
  strings.clearScreen = capabilityText("clear");
  if (strings.clearScreen.empty()) return;
  // Where the terminal clears in its own background, blanks are written out instead.
  if (hasFlag("bce")) strings.clearToLineEnd = capabilityText("el");
  strings.bold = capabilityText("bold");
  strings.blink = capabilityText("blink");
  strings.reverse = capabilityText("rev");
  if (colors) {
    int foregrounds = colorMode_ == ColorMode::kSixteen ? 16 : 8;
    for (int color = 0; color < foregrounds; ++color) {
      int number = kCursesColors[static_cast<std::size_t>(color % 8)] + (color >= 8 ? 8 : 0);
      strings.foregrounds.push_back(withoutPadding(tiparm(foreground, number)));
    }
    for (int color = 0; color < kBackgrounds; ++color) {
      strings.backgrounds.push_back(
          withoutPadding(tiparm(background, kCursesColors[static_cast<std::size_t>(color)])));
    }
  }
  // A move costs a formatting of the string: each place is formatted once.
  auto moves = std::make_shared<std::array<std::string, kScreenCells>>();
  strings.moveTo = [moves, moveTo](int row, int column) {
    std::string& move =
        (*moves)[static_cast<std::size_t>(row) * kScreenColumns + static_cast<std::size_t>(column)];
    if (move.empty()) move = withoutPadding(tiparm(moveTo, row, column));
    return move;
  };

  const char* region = capability("csr");
  if (region != nullptr) {
    strings.scrollRegion = [region](int top, int bottom) {
      return withoutPadding(tiparm(region, top, bottom));
    };
    strings.scrollUp = capabilityText("ind");
    strings.scrollDown = capabilityText("ri");
  }

  std::array<Pen, 256> pens{};
  for (int attribute = 0; attribute < 256; ++attribute) {
    int light = attribute & 15;
    int back = (attribute >> 4) & 7;
    Pen& pen = pens[static_cast<std::size_t>(attribute)];
    pen.blink = (attribute & kBlinkBit) != 0;
    switch (colorMode_) {
      case ColorMode::kSixteen:
        pen.foreground = light;
        pen.background = back;
        break;
      case ColorMode::kEight:
        pen.foreground = light % 8;
        pen.background = back;
        pen.bold = light >= kLightColors;
        break;
      case ColorMode::kNone:
        pen.bold = light >= kLightColors;
        pen.reverse = back != 0;
        break;
    }
  }
  std::array<std::string, 256> glyphs{};
  for (std::size_t byte = 0; byte < glyphs.size(); ++byte) {
    std::array<char, MB_LEN_MAX> bytes{};
    std::mbstate_t state{};
    std::size_t length = std::wcrtomb(bytes.data(), glyphs_[byte], &state);
    glyphs[byte] = length == static_cast<std::size_t>(-1) ? std::string("?")
                                                          : std::string(bytes.data(), length);
  }
  painter_.emplace(std::move(strings), pens, glyphs);
}

void TerminalBackend::handToCurses() {
  if (!painter_) return;
  writeToTerminal(painter_->plain());
  painter_->forget();
}

void TerminalBackend::throwIfEnding() const {
  if (gEndRequested != 0 || inputGone_) throw ProgramEnd{0, {}};
}

void TerminalBackend::takeResize() {
  if (gResized == 0) return;
  gResized = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resizeterm(size.ws_row, size.ws_col);
  }
  tooSmall_ = LINES < kScreenRows || COLS < kScreenColumns;
  repaintAll_ = true;
  clearok(curscr, TRUE);
}

// While the terminal is smaller than the screen, only this shows; keys still count.
void TerminalBackend::showNotice() {
  handToCurses();
  clearok(curscr, TRUE);
  erase();
  std::string notice = "Please make the terminal at least 80x25; it is " + std::to_string(COLS) +
                       "x" + std::to_string(LINES) + " now.";
  // Wrapped at blanks to the width there is.
  int row = 0;
  std::size_t start = 0;
  auto width = static_cast<std::size_t>(std::max(COLS, 1));
  while (start < notice.size() && row < LINES) {
    std::size_t end = std::min(notice.size(), start + width);
    if (end < notice.size()) {
      std::size_t blank = notice.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    mvaddnstr(row++, 0, notice.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < notice.size() && notice[start] == ' ') ++start;
  }
  if (!cursorHidden_) curs_set(0);
  cursorHidden_ = true;
  refresh();
}

void TerminalBackend::present(const Screen& screen) {
  if (!active()) return;
  takeResize();
  if (tooSmall_) {
    if (repaintAll_) showNotice();
    repaintAll_ = false;
    // Once it is large enough again, everything is drawn anew.
    shownValid_ = false;
    return;
  }
  if (!repaintAll_ && shownValid_ && screen.version() == shownVersion_) return;
  paint(screen.cells(), screen.cursorRow(), screen.cursorColumn());
  shownVersion_ = screen.version();
}

void TerminalBackend::paint(const Grid& cells, int cursorRow, int cursorColumn) {
  if (!painter_) return paintWithCurses(cells, cursorRow, cursorColumn);
  if (repaintAll_ || !shownValid_) {
    // curses takes the terminal back first (after a command, the alternate screen), and the painter
    // then draws every cell.
    handToCurses();
    clearok(curscr, TRUE);
    erase();
    refresh();
  }
  std::string bytes = painter_->frame(cells, cursorRow, cursorColumn);
  writeToTerminal(bytes);
  shown_ = cells;
  shownValid_ = true;
  repaintAll_ = false;
  shownCursorRow_ = cursorRow;
  shownCursorColumn_ = cursorColumn;
  if (cursorHidden_) curs_set(1);
  cursorHidden_ = false;
}

void TerminalBackend::paintWithCurses(const Grid& cells, int cursorRow, int cursorColumn) {
  bool all = repaintAll_ || !shownValid_;
  if (all) erase();
  // Each row goes to curses in one call, from its first changed cell to its last: curses compares
  // with what the terminal shows in any case, and a call per cell costs more than the cells
  // themselves.
  std::array<cchar_t, kScreenColumns> run{};
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::size_t start = static_cast<std::size_t>(row - 1) * kScreenColumns;
    std::size_t first = 0;
    std::size_t last = kScreenColumns;
    if (!all) {
      while (first < kScreenColumns && cells[start + first] == shown_[start + first]) ++first;
      if (first == kScreenColumns) continue;
      while (cells[start + last - 1] == shown_[start + last - 1]) --last;
    }
    for (std::size_t column = first; column < last; ++column) {
      run[column - first] = character(cells[start + column]);
      shown_[start + column] = cells[start + column];
    }
    // Written in place: nothing moves, not even at the corner of the terminal.
    mvadd_wchnstr(row - 1, static_cast<int>(first), run.data(), static_cast<int>(last - first));
  }
  shownValid_ = true;
  repaintAll_ = false;
  shownCursorRow_ = cursorRow;
  shownCursorColumn_ = cursorColumn;
  if (cursorHidden_) curs_set(1);
  cursorHidden_ = false;
  // The pending column 81 shows the cursor on column 80.
  move(cursorRow - 1, std::min(cursorColumn, kScreenColumns) - 1);
  refresh();
}

cchar_t TerminalBackend::character(const Cell& cell) const {
  int foreground = cell.attribute & 15;
  int background = (cell.attribute >> 4) & 7;
  attr_t attributes = (cell.attribute & kBlinkBit) != 0 ? A_BLINK : A_NORMAL;
  int slot = 0;
  switch (colorMode_) {
    case ColorMode::kSixteen:
      slot = background * 16 + foreground;
      break;
    case ColorMode::kEight:
      slot = background * 8 + foreground % 8;
      if (foreground >= kLightColors) attributes |= A_BOLD;
      break;
    case ColorMode::kNone:
      if (foreground >= kLightColors) attributes |= A_BOLD;
      if (background != 0) attributes |= A_REVERSE;
      break;
  }
  short pair = 0;
  if (colorMode_ != ColorMode::kNone) {
    pair = static_cast<short>(sparePairs_ ? slot + 1 : slot == 7 ? 0 : slot == 0 ? 7 : slot);
  }
  std::array<wchar_t, 2> text = {glyphs_[cell.byte], L'\0'};
  cchar_t character{};
  setcchar(&character, text.data(), attributes, pair, nullptr);
  return character;
}

void TerminalBackend::readInput() {
  std::array<char, kReadChunk> buffer{};
  ssize_t count = read(STDIN_FILENO, buffer.data(), buffer.size());
  if (count > 0) {
    decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    if (decoder_.holding()) heldSince_ = Clock::now();
    return;
  }
  // End of input or an error other than a pause: the terminal has gone (a hang-up).
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) inputGone_ = true;
}

std::string TerminalBackend::waitKey(const Screen& screen) {
  for (;;) {
    throwIfEnding();
    present(screen);
    if (std::optional<std::string> key = decoder_.nextKey()) return *key;
    int timeout = -1;
    if (decoder_.holding()) {
      auto waited =
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - heldSince_);
      if (waited >= kEscapeDelay) {
        decoder_.expire();
        continue;
      }
      timeout = static_cast<int>((kEscapeDelay - waited).count());
    }
    std::array<pollfd, 2> fds = {{{STDIN_FILENO, POLLIN, 0}, {wakeRead_, POLLIN, 0}}};
    int ready = poll(fds.data(), fds.size(), timeout);
    if (ready <= 0) continue;
    if (fds[1].revents != 0) {
      char drain[64];
      while (read(wakeRead_, drain, sizeof drain) > 0) {
      }
    }
    if (fds[0].revents != 0) readInput();
  }
}

std::string TerminalBackend::pollKey(const Screen& screen) {
  throwIfEnding();
  present(screen);
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) > 0) readInput();
  if (decoder_.holding() && Clock::now() - heldSince_ >= kEscapeDelay) decoder_.expire();
  if (std::optional<std::string> key = decoder_.nextKey()) return *key;
  return {};
}

void TerminalBackend::discardKeys() {
  if (terminal_ == nullptr) return;
  tcflush(STDIN_FILENO, TCIFLUSH);
  decoder_.clear();
}

void TerminalBackend::bell() {
  if (active()) beep();
}

void TerminalBackend::suspend() {
  if (!active()) return;
  handToCurses();
  endwin();
  suspended_ = true;
}

// The terminal back from a command: its size may have changed meanwhile, and what the command
// wrote is not what the screen holds, so everything last shown is drawn again.
void TerminalBackend::resume() {
  if (terminal_ == nullptr || !suspended_) return;
  suspended_ = false;
  reset_prog_mode();
  gResized = 1;
  takeResize();
  if (tooSmall_) {
    showNotice();
    repaintAll_ = false;
    shownValid_ = false;
    return;
  }
  if (!shownValid_) {
    refresh();
    return;
  }
  Grid cells = shown_;
  paint(cells, shownCursorRow_, shownCursorColumn_);
}

void TerminalBackend::restore(std::string_view lastWords) {
  if (terminal_ == nullptr) return;
  gTerminalOpen = 0;
  std::set_terminate(gPreviousTerminate);
  if (!suspended_) {
    handToCurses();
    endwin();
  }
  delscreen(terminal_);
  terminal_ = nullptr;
  restoreSignals();
  if (!lastWords.empty()) {
    std::fwrite(lastWords.data(), 1, lastWords.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
}

}  // namespace

std::unique_ptr<ConsoleBackend> makeTerminalBackend() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return nullptr;
  auto backend = std::make_unique<TerminalBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace coursh

// The terminal back end on the terminal's description alone: raw mode set here through termios,
// the size asked of the terminal, and every byte written by the painter or taken from the
// description, one write a frame. The terminal is taken once (the alternate screen, the keypad,
// bracketed paste) and the first frame clears it once.
#include "services/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <mutex>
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

constexpr std::string_view kCannotOpen = "cannot open the terminal";
constexpr std::string_view kUseKeys = " (use --keys for a headless run)";
constexpr std::string_view kUsePlainOrKeys =
    " (use --plain for plain lines of text, or --keys for a headless run)";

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
  void playSound(std::string_view control) override;
  void restore(std::string_view lastWords) override;

 protected:
  bool screenSeen() const override { return !tooSmall_; }
  void resized() override;
  void leaveTerminal() override;
  void takeTerminal() override;

 private:
  // Writes what waits (the bytes that take the terminal) together with `bytes`.
  void send(std::string_view bytes);
  void showNotice();
  std::string leaveBytes();
  void armCrashRestore();

  bool described_ = false;
  bool open_ = false;
  termios shellMode_{};
  termios programMode_{};
  bool shellModeKnown_ = false;
  TerminalModeStrings modes_;
  std::optional<TerminalPainter> painter_;
  std::string waiting_;
  // The tone thread writes to the terminal too: every write holds this, so a sound control never
  // lands inside a frame, and it is written only while the terminal is ours.
  std::mutex output_;
  bool soundable_ = false;
  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;

  std::uint64_t shownVersion_ = 0;
  bool shownValid_ = false;
  bool repaintAll_ = true;
  bool tooSmall_ = false;
  bool cursorHidden_ = false;
};

std::string TerminalBackend::open() {
  bool utf8 = localeIsUtf8();
  shellModeKnown_ = tcgetattr(STDIN_FILENO, &shellMode_) == 0;
  if (!shellModeKnown_) {
    return std::string(kCannotOpen) + ": standard input is not a terminal" + std::string(kUseKeys);
  }
  if (!startSignals()) return std::string(kCannotOpen) + std::string(kUseKeys);
  std::string why = openTerminalDescription(STDOUT_FILENO);
  if (!why.empty()) return std::string(kCannotOpen) + ": " + why + std::string(kUsePlainOrKeys);
  described_ = true;
  if (!canPlaceCursor()) {
    return "the terminal '" + terminalName() + "' cannot place its cursor" +
           std::string(kUsePlainOrKeys);
  }
  startKeys(utf8, describedKeys(keyCapabilities()));
  ColorMode colors = terminalColorMode();
  painter_.emplace(painterStrings(colors), pensFor(colors), glyphTable(utf8));
  modes_ = modeStrings();
  programMode_ = shellMode_;
  makeRawInput(programMode_);
  // A line feed only moves down: the painter says where a row begins.
  programMode_.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  open_ = true;
  takeTerminal();
  return {};
}

void TerminalBackend::send(std::string_view bytes) {
  std::lock_guard lock(output_);
  if (waiting_.empty()) return writeToTerminal(bytes);
  waiting_ += bytes;
  writeToTerminal(waiting_);
  waiting_.clear();
}

void TerminalBackend::armCrashRestore() {
  std::string bytes = painter_->handBack();
  if (!modes_.alternateScreen) bytes += painter_->toLastRow();
  signals().armCrashRestore(bytes + modes_.leave, shellModeKnown_ ? &shellMode_ : nullptr);
}

void TerminalBackend::resized() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    TerminalSize described = describedSize();
    rows_ = described.rows;
    columns_ = described.columns;
  }
  tooSmall_ = rows_ < kScreenRows || columns_ < kScreenColumns;
  repaintAll_ = true;
  if (!painter_) return;
  painter_->setTerminalRows(rows_);
  painter_->forget();
  // What a crash writes takes the new number of rows.
  if (open_ && !handedBack()) armCrashRestore();
}

// While the terminal is smaller than the screen, only this shows, without a cursor.
void TerminalBackend::showNotice() {
  std::string bytes;
  if (!cursorHidden_) bytes = modes_.hideCursor;
  cursorHidden_ = true;
  bytes += painter_->notice(noticeLines(columns_, rows_));
  send(bytes);
}

void TerminalBackend::present(const Screen& screen) {
  if (!open_ || handedBack()) return;
  if (tooSmall_) {
    if (repaintAll_) showNotice();
    repaintAll_ = false;
    // Once it is large enough again, everything is drawn anew.
    shownValid_ = false;
    return;
  }
  if (!repaintAll_ && shownValid_ && screen.version() == shownVersion_) return;
  if (repaintAll_ || !shownValid_) painter_->forget();
  std::string bytes =
      painter_->frame(screen.cells(), screen.shownCursorRow(), screen.shownCursorColumn());
  if (cursorHidden_) bytes += modes_.showCursor;
  cursorHidden_ = false;
  send(bytes);
  shownVersion_ = screen.version();
  shownValid_ = true;
  repaintAll_ = false;
}

void TerminalBackend::bell() {
  if (open_ && !handedBack()) send(modes_.ring);
}

// Plain attributes, the region over every row, the cursor below the last row where there is no
// alternate screen to leave, and the modes off.
std::string TerminalBackend::leaveBytes() {
  std::string bytes = painter_->release();
  if (!modes_.alternateScreen) bytes += painter_->toLastRow();
  return bytes + modes_.leave;
}

void TerminalBackend::playSound(std::string_view control) {
  std::lock_guard lock(output_);
  if (soundable_) writeToTerminal(control);
}

void TerminalBackend::leaveTerminal() {
  if (!open_) return;
  signals().disarmCrashRestore();
  std::lock_guard lock(output_);
  soundable_ = false;
  waiting_.clear();
  writeToTerminal(leaveBytes());
  cursorHidden_ = false;
  if (shellModeKnown_) tcsetattr(STDIN_FILENO, TCSANOW, &shellMode_);
}

// The terminal back from a command or a stop: its size may have changed meanwhile, and what was
// written there is not what the screen holds, so everything is drawn again.
void TerminalBackend::takeTerminal() {
  if (!open_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &programMode_);
  {
    std::lock_guard lock(output_);
    // Written with the first frame.
    waiting_ = modes_.enter;
    soundable_ = true;
  }
  resized();
}

void TerminalBackend::restore(std::string_view lastWords) {
  if (open_ && !handedBack()) leaveTerminal();
  open_ = false;
  painter_.reset();
  if (described_) closeTerminalDescription();
  described_ = false;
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
  for (auto [fd, name] : {std::pair{STDIN_FILENO, "input"}, std::pair{STDOUT_FILENO, "output"}}) {
    if (isatty(fd) != 0) continue;
    whyNot = std::string(kCannotOpen) + ": standard " + name + " is not a terminal" +
             std::string(kUseKeys);
    return nullptr;
  }
  auto backend = std::make_unique<TerminalBackend>(options);
  whyNot = backend->open();
  if (!whyNot.empty()) return nullptr;
  return backend;
}

}  // namespace coursh

// The plain back end: the terminal only in raw input mode, everything written as lines. While a
// line is typed, the screen is written once when the entry begins: the typing itself is the
// learner's own, and each key would otherwise repeat the whole row.
#include "services/terminal/plain_backend.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "services/terminal/terminal_glyphs.h"

namespace coursh {
namespace {

constexpr std::string_view kBell = "\a";
constexpr std::string_view kNoTerminal =
    "cannot open the terminal: standard input is not a terminal (use --keys for a headless run)";

void writeTo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal has gone; the key wait finds out
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void writeOut(std::string_view bytes) { writeTo(STDOUT_FILENO, bytes); }

class PlainBackend : public InteractiveBackend {
 public:
  PlainBackend(const TerminalOptions& options, const GlyphTable& glyphs)
      : InteractiveBackend(options, STDIN_FILENO), transcript_(glyphs) {}
  ~PlainBackend() override { restore({}); }
  PlainBackend(const PlainBackend&) = delete;
  PlainBackend& operator=(const PlainBackend&) = delete;

  // Empty when the terminal is taken, else why it is not.
  std::string open(bool utf8);

  void present(const Screen& screen) override;
  void bell() override;
  void restore(std::string_view lastWords) override;

 protected:
  void leaveTerminal() override;
  void takeTerminal() override;

 private:
  PlainTranscript transcript_;
  termios shellMode_{};
  termios rawMode_{};
  bool open_ = false;
  // The typed line for which the screen was last written.
  std::uint64_t writtenForLine_ = 0;
};

std::string PlainBackend::open(bool utf8) {
  if (tcgetattr(STDIN_FILENO, &shellMode_) != 0) return std::string(kNoTerminal);
  startKeys(utf8);
  if (!startSignals()) return "cannot open the terminal (use --keys for a headless run)";
  rawMode_ = shellMode_;
  makeRawInput(rawMode_);
  open_ = true;
  takeTerminal();
  return {};
}

void PlainBackend::present(const Screen& screen) {
  if (!open_ || handedBack()) return;
  if (typedLineEntry()) {
    if (writtenForLine_ == typedLines()) return;
    writtenForLine_ = typedLines();
  }
  writeOut(transcript_.changedRows(screen));
}

void PlainBackend::bell() {
  if (open_ && !handedBack()) writeOut(kBell);
}

void PlainBackend::leaveTerminal() {
  if (!open_) return;
  signals().disarmCrashRestore();
  tcsetattr(STDIN_FILENO, TCSANOW, &shellMode_);
}

// Back from a command or a stop: the whole screen again, for a learner who has heard other
// things meanwhile.
void PlainBackend::takeTerminal() {
  if (!open_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &rawMode_);
  signals().armCrashRestore({}, &shellMode_);
  transcript_.forget();
}

void PlainBackend::restore(std::string_view lastWords) {
  if (!open_) return;
  if (!handedBack()) leaveTerminal();
  open_ = false;
  signals().uninstall();
  if (!lastWords.empty()) writeTo(STDERR_FILENO, std::string(lastWords) + "\n");
}

// The rows that scroll (1 to 24); row 25 stays where it is.
constexpr auto kScrolling = static_cast<std::size_t>(kScrollingRows);

// How many rows the scrolling part has moved up since `before`: the shift that leaves the fewest
// rows to write again, 0 when none leaves fewer than no shift at all. A screen reader has read
// the rows that only moved up.
std::size_t scrolledRows(const std::array<std::string, kScreenRows>& before,
                         const std::array<std::string, kScreenRows>& now) {
  auto changedWith = [&](std::size_t shift) {
    std::size_t changed = 0;
    for (std::size_t row = 0; row < kScrolling; ++row) {
      const bool moved = row + shift < kScrolling && now[row] == before[row + shift];
      if (!moved) ++changed;
    }
    return changed;
  };
  std::size_t best = 0;
  std::size_t fewest = changedWith(0);
  for (std::size_t shift = 1; shift < kScrolling; ++shift) {
    const std::size_t changed = changedWith(shift);
    if (changed < fewest) {
      best = shift;
      fewest = changed;
    }
  }
  return best;
}

}  // namespace

std::string PlainTranscript::changedRows(const Screen& screen) {
  std::array<std::string, kScreenRows> now;
  for (std::size_t row = 0; row < now.size(); ++row) {
    now[row] = screen.rowBytes(static_cast<int>(row) + 1);
  }
  if (known_) {
    // What scrolled up is already known where it now stands.
    const std::size_t shift = scrolledRows(written_, now);
    for (std::size_t row = 0; row + shift < kScrolling; ++row) {
      written_[row] = written_[row + shift];
    }
  }
  std::string out;
  for (std::size_t row = 0; row < now.size(); ++row) {
    const std::string& bytes = now[row];
    std::string& written = written_[row];
    if (known_ && bytes == written) continue;
    written = bytes;
    std::string line;
    for (char byte : bytes) line += glyphs_[static_cast<unsigned char>(byte)];
    std::size_t end = line.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    line.erase(end + 1);
    out += line;
    out += '\n';
  }
  known_ = true;
  return out;
}

std::unique_ptr<ConsoleBackend> makePlainBackend(const TerminalOptions& options,
                                                 std::string& whyNot) {
  if (isatty(STDIN_FILENO) == 0) {
    whyNot = kNoTerminal;
    return nullptr;
  }
  bool utf8 = localeIsUtf8();
  auto backend = std::make_unique<PlainBackend>(options, glyphTable(utf8));
  whyNot = backend->open(utf8);
  if (!whyNot.empty()) return nullptr;
  return backend;
}

}  // namespace coursh

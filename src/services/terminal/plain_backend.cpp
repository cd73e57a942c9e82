// The plain back end: the terminal only in raw input mode, everything written as lines. While a
// line is typed, the screen is written once when the entry begins: the typing itself is the
// learner's own, and each key would otherwise repeat the whole row.
#include "services/terminal/plain_backend.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>

#include "services/terminal/terminal_glyphs.h"

namespace coursh {
namespace {

constexpr std::string_view kBell = "\a";

void writeOut(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the terminal has gone; the key wait finds out
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

class PlainBackend : public InteractiveBackend {
 public:
  PlainBackend(const TerminalOptions& options, const GlyphTable& glyphs)
      : InteractiveBackend(options, STDIN_FILENO), transcript_(glyphs.text) {}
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
  if (tcgetattr(STDIN_FILENO, &shellMode_) != 0) {
    return "cannot open the terminal (use --keys for a headless run)";
  }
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
  if (!lastWords.empty()) {
    writeOut(lastWords);
    writeOut("\n");
  }
}

}  // namespace

std::string PlainTranscript::changedRows(const Screen& screen) {
  std::string out;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string bytes = screen.rowBytes(row);
    std::string& written = written_[static_cast<std::size_t>(row - 1)];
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
    whyNot = "cannot open the terminal (use --keys for a headless run)";
    return nullptr;
  }
  // Only the character type: numbers must keep reading and printing with a decimal point.
  std::setlocale(LC_CTYPE, "");
  bool utf8 = localeIsUtf8();
  auto backend = std::make_unique<PlainBackend>(options, makeGlyphTable(utf8));
  whyNot = backend->open(utf8);
  if (!whyNot.empty()) return nullptr;
  return backend;
}

}  // namespace coursh

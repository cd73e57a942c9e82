// Reading the terminal's keys: one read takes whatever has come, the decoder holds what may still
// grow into a longer sequence, and the only timers are the escape delay and the quiet that ends a
// paste left open, each set only while something is held.
#include "services/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

namespace coursh {
namespace {

constexpr std::size_t kReadChunk = 256;
// A paste whose end has not come after this long without input has lost it.
constexpr std::chrono::milliseconds kPasteQuiet{1000};

int millisecondsLeft(std::chrono::steady_clock::duration waited, std::chrono::milliseconds limit) {
  auto left = limit - std::chrono::duration_cast<std::chrono::milliseconds>(waited);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

std::chrono::milliseconds escapeDelayFrom(std::string_view value) {
  if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos) {
    return kDefaultEscapeDelay;
  }
  std::chrono::milliseconds::rep milliseconds = 0;
  for (char digit : value) {
    milliseconds = std::min<std::chrono::milliseconds::rep>(milliseconds * 10 + (digit - '0'),
                                                            kLongestEscapeDelay.count());
  }
  return std::chrono::milliseconds(milliseconds);
}

void makeRawInput(termios& mode) {
  mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP | IXON | BRKINT | PARMRK);
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
}

KeyReader::KeyReader(int inputFd, bool utf8, std::chrono::milliseconds escapeDelay,
                     std::vector<KeySequence> described)
    : inputFd_(inputFd), escapeDelay_(escapeDelay), decoder_(utf8, std::move(described)) {}

void KeyReader::readInput() {
  std::array<char, kReadChunk> buffer{};
  ssize_t count = read(inputFd_, buffer.data(), buffer.size());
  if (count > 0) {
    decoder_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    lastInput_ = Clock::now();
    return;
  }
  // End of input or an error other than a pause: the terminal has gone (a hang-up).
  if (count == 0 || (errno != EINTR && errno != EAGAIN)) inputGone_ = true;
}

int KeyReader::expireHeld() {
  auto waited = Clock::now() - lastInput_;
  if (decoder_.pasting()) {
    if (waited < kPasteQuiet) return millisecondsLeft(waited, kPasteQuiet);
    decoder_.endPaste();
  }
  if (!decoder_.holding()) return -1;
  if (waited < escapeDelay_) return millisecondsLeft(waited, escapeDelay_);
  decoder_.expire();
  return -1;
}

void KeyReader::wait(int wakeFd) {
  int timeout = expireHeld();
  if (inputGone_ || decoder_.ready()) return;
  std::array<pollfd, 2> fds = {{{inputFd_, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
  nfds_t count = wakeFd >= 0 ? 2 : 1;
  if (poll(fds.data(), count, timeout) <= 0) {
    expireHeld();
    return;
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) readInput();
  if ((fds[0].revents & POLLNVAL) != 0) inputGone_ = true;
}

void KeyReader::readWaiting() {
  pollfd input = {inputFd_, POLLIN, 0};
  if (poll(&input, 1, 0) > 0) readInput();
  expireHeld();
}

void KeyReader::discard() {
  tcflush(inputFd_, TCIFLUSH);
  decoder_.clear();
}

}  // namespace coursh

// The keyboard of a real terminal: raw mode, and keys read from the input as they come and
// decoded, a lone ESC taken as the Esc key once the escape delay has passed, and a paste whose end
// never comes ended when the input goes quiet. Waiting blocks on the input; it costs nothing.
#pragma once

#include <termios.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

#include "services/terminal/terminal_keys.h"

namespace coursh {

// How long the bytes of an unfinished sequence wait for the rest when ESCDELAY does not say.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{25};
// The longest delay ESCDELAY may set; more would only make Esc seem broken.
inline constexpr std::chrono::milliseconds kLongestEscapeDelay{10000};

// The escape delay that ESCDELAY's value asks for: a number of milliseconds, at most the longest;
// the usual delay for anything else (unset, empty, not a number).
std::chrono::milliseconds escapeDelayFrom(std::string_view value);

// Raw input: every key arrives as the bytes the terminal sends, Ctrl-C, Ctrl-S, Ctrl-Z and CR
// included, and nothing is echoed.
void makeRawInput(termios& mode);

class KeyReader {
 public:
  // `described`: the sequences of the terminal's description, read before the usual ones.
  KeyReader(int inputFd, bool utf8, std::chrono::milliseconds escapeDelay,
            std::vector<KeySequence> described = {});

  // A decoded key, if one is ready.
  std::optional<TerminalKey> nextKey() { return decoder_.nextKey(); }
  // Blocks until input comes, `wakeFd` is readable, or what is held can wait no longer; then
  // decodes what came. Returns at once when a key is ready.
  void wait(int wakeFd);
  // Decodes what has come, without waiting.
  void readWaiting();
  // Drops every key typed so far, and what the terminal still holds of them.
  void discard();
  // The input has ended or failed (the terminal hung up).
  bool inputGone() const { return inputGone_; }

 private:
  using Clock = std::chrono::steady_clock;
  void readInput();
  // Takes as it stands what can wait no longer; the milliseconds left until the next such moment,
  // or -1 when nothing waits.
  int expireHeld();

  int inputFd_;
  std::chrono::milliseconds escapeDelay_;
  TerminalKeyDecoder decoder_;
  Clock::time_point lastInput_{};
  bool inputGone_ = false;
};

}  // namespace coursh

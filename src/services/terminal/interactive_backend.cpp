// The key wait of a real terminal. Signals are acted on before every look at the keys, on the
// program's own thread: an ending one ends the program the normal way (ProgramEnd), so every
// channel is written out and the terminal restored.
#include "services/terminal/interactive_backend.h"

#include <termios.h>
#include <unistd.h>

#include <utility>

#include "services/base/program_end.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

constexpr char kCtrlZ = 26;

}  // namespace

KeyVerdict judgeKey(const TerminalKey& key, const KeyContext& context) {
  // Pasted text is typed where a line is typed, and never taken as keys anywhere else.
  if (key.pasted) {
    return context.typedLineEntry && context.screenSeen ? KeyVerdict::kDeliver : KeyVerdict::kDrop;
  }
  // A learner never chooses what is not on the screen; the notice offers F10 alone.
  if (!context.screenSeen) {
    return key.key == extendedKey(kScanF10) ? KeyVerdict::kLeave : KeyVerdict::kRefuse;
  }
  if (key.key == characterKey(kCtrlZ) && !context.typedLineEntry) {
    return context.ctrlZSuspends ? KeyVerdict::kSuspend : KeyVerdict::kRefuse;
  }
  return KeyVerdict::kDeliver;
}

InteractiveBackend::InteractiveBackend(TerminalOptions options, int inputFd)
    : options_(options), inputFd_(inputFd) {}

bool InteractiveBackend::startSignals() { return signals_.install(options_.ctrlZSuspends); }

void InteractiveBackend::startKeys(bool utf8, std::vector<KeySequence> described) {
  keys_ = std::make_unique<KeyReader>(inputFd_, utf8, options_.escapeDelay, std::move(described));
}

void InteractiveBackend::setTypedLineEntry(bool on) {
  if (on && !typedLineEntry_) ++typedLines_;
  typedLineEntry_ = on;
}

void InteractiveBackend::actOnSignals() {
  signals_.drain();
  if (signals_.endRequested() || keys_->inputGone()) throw ProgramEnd{0, {}};
  SignalNotes notes = signals_.takeNotes();
  if (notes.resized) resized();
  if (notes.stopRequested) return stopHere();
  // Stopped by someone else (SIGSTOP): the shell has had the terminal meanwhile.
  if (notes.continued) takeTerminal();
}

bool InteractiveBackend::accepted(const TerminalKey& key) {
  KeyContext context{typedLineEntry_, screenSeen(), options_.ctrlZSuspends};
  switch (judgeKey(key, context)) {
    case KeyVerdict::kDeliver:
      return true;
    case KeyVerdict::kDrop:
      return false;
    case KeyVerdict::kRefuse:
      ringForRefusedKey();
      return false;
    case KeyVerdict::kSuspend:
      stopHere();
      return false;
    case KeyVerdict::kLeave:
      // As F10 and Y end a run: the trail still waiting is written as the final dump.
      throw ProgramEnd{0, {}};
  }
  return false;
}

void InteractiveBackend::stopHere() {
  leaveTerminal();
  signals_.stopProcess();
  takeTerminal();
  if (keysUnread_) letTerminalSendStop();
}

// The program's mode with the terminal's signals on for Ctrl-Z alone. The keys typed before it
// stay in the input (NOFLSH), for the key wait that comes after.
void InteractiveBackend::letTerminalSendStop() {
  termios mode{};
  if (tcgetattr(inputFd_, &mode) != 0) return;
  mode.c_lflag |= ISIG | NOFLSH;
  mode.c_cc[VINTR] = _POSIX_VDISABLE;
  mode.c_cc[VQUIT] = _POSIX_VDISABLE;
  mode.c_cc[VSUSP] = kCtrlZ;
  tcsetattr(inputFd_, TCSANOW, &mode);
}

void InteractiveBackend::setKeysUnread(bool on) {
  // Under --secure Ctrl-Z never suspends, and a stop is ignored anyway.
  if (!options_.ctrlZSuspends || on == keysUnread_ || handedBack_) return;
  keysUnread_ = on;
  if (on) return letTerminalSendStop();
  termios mode{};
  if (tcgetattr(inputFd_, &mode) != 0) return;
  mode.c_lflag &= ~static_cast<tcflag_t>(ISIG | NOFLSH);
  tcsetattr(inputFd_, TCSANOW, &mode);
}

void InteractiveBackend::attendStop(const Screen& screen) {
  if (signals_.endRequested() || handedBack_) return;
  SignalNotes notes = signals_.takeNotes();
  if (notes.resized) resized();
  if (notes.stopRequested) stopHere();
  if (notes.continued) {
    takeTerminal();
    if (keysUnread_) letTerminalSendStop();
  }
  if (notes.resized || notes.stopRequested || notes.continued) present(screen);
}

Key InteractiveBackend::waitKey(const Screen& screen) {
  for (;;) {
    actOnSignals();
    present(screen);
    std::optional<TerminalKey> key = keys_->nextKey();
    if (!key) {
      keys_->wait(signals_.wakeFd());
      continue;
    }
    if (accepted(*key)) return key->key;
  }
}

std::optional<Key> InteractiveBackend::pollKey(const Screen& screen) {
  actOnSignals();
  present(screen);
  keys_->readWaiting();
  while (std::optional<TerminalKey> key = keys_->nextKey()) {
    if (accepted(*key)) return key->key;
  }
  return std::nullopt;
}

void InteractiveBackend::discardKeys() {
  if (keys_) keys_->discard();
}

void InteractiveBackend::suspend() {
  if (handedBack_) return;
  leaveTerminal();
  signals_.commandRuns(true);
  handedBack_ = true;
}

void InteractiveBackend::resume() {
  if (!handedBack_) return;
  handedBack_ = false;
  signals_.commandRuns(false);
  takeTerminal();
}

}  // namespace coursh

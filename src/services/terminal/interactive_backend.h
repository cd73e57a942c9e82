// What the two back ends on a real terminal share: keys read from its input, the signals that end,
// stop and resize the program, and the keys refused before any screen sees them (pasted text
// outside typed-line entry, Ctrl-Z, every key while the screen cannot be seen).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/console/console_backend.h"
#include "services/terminal/terminal_input.h"
#include "services/terminal/terminal_signals.h"

namespace coursh {

struct TerminalOptions {
  // How long an unfinished sequence waits for the rest (ESCDELAY).
  std::chrono::milliseconds escapeDelay = kDefaultEscapeDelay;
  // Ctrl-Z and SIGTSTP suspend the program; when false, Ctrl-Z rings the bell and SIGTSTP is
  // ignored (a course run as a login shell could not be resumed).
  bool ctrlZSuspends = true;
};

// What becomes of a key before a screen sees it; kLeave ends the program at once (F10 while the
// terminal is too small: a learner in a small window is never trapped).
enum class KeyVerdict { kDeliver, kDrop, kRefuse, kSuspend, kLeave };

struct KeyContext {
  bool typedLineEntry = false;
  bool screenSeen = true;
  bool ctrlZSuspends = true;
};

KeyVerdict judgeKey(const TerminalKey& key, const KeyContext& context);

class InteractiveBackend : public ConsoleBackend {
 public:
  Key waitKey(const Screen& screen) final;
  std::optional<Key> pollKey(const Screen& screen) final;
  void discardKeys() final;
  // For a command: the terminal handed back, and taken again after it.
  void suspend() final;
  void resume() final;
  bool interactive() const final { return true; }
  int endSignal() const final { return signals_.endSignal(); }
  void setTypedLineEntry(bool on) final;
  void setKeysUnread(bool on) final;
  void attendStop(const Screen& screen) final;
  bool stopPending() const final { return signals_.stopPending(); }

 protected:
  InteractiveBackend(TerminalOptions options, int inputFd);

  // Installs the signal handlers; before the terminal is set up, so that no library installs its
  // own. False when they cannot be.
  bool startSignals();
  // The keys read as `utf8` says, the sequences of the terminal's description first.
  void startKeys(bool utf8, std::vector<KeySequence> described = {});
  TerminalSignals& signals() { return signals_; }
  bool typedLineEntry() const { return typedLineEntry_; }
  // How many typed lines have begun so far.
  std::uint64_t typedLines() const { return typedLines_; }
  // The terminal is handed back for now (a command runs, or the program is stopped).
  bool handedBack() const { return handedBack_; }

  // False while the learner cannot see the screen (the terminal is too small for it).
  virtual bool screenSeen() const { return true; }
  // The terminal has changed its size.
  virtual void resized() {}
  // Hands the terminal back in the mode the shell had given it, and takes it again; after taking
  // it, the next present shows the whole screen anew.
  virtual void leaveTerminal() = 0;
  virtual void takeTerminal() = 0;

 private:
  void actOnSignals();
  bool accepted(const TerminalKey& key);
  // Ctrl-Z or SIGTSTP: stopped with the terminal handed back, until the shell continues us.
  void stopHere();
  // While no key is read, the terminal sends the stop for Ctrl-Z itself (and nothing for the
  // other keys); called again after every taking of the terminal, which sets its own mode.
  void letTerminalSendStop();

  TerminalOptions options_;
  int inputFd_;
  TerminalSignals signals_;
  std::unique_ptr<KeyReader> keys_;
  bool typedLineEntry_ = false;
  std::uint64_t typedLines_ = 0;
  bool handedBack_ = false;
  bool keysUnread_ = false;
};

}  // namespace coursh

// The signals of a run on a real terminal. The handlers only note what came and wake the key wait
// through a pipe, and the key wait acts on it; only a crash (SIGSEGV, SIGABRT ...) gives the
// terminal back from its handler, with bytes and a mode made ready while the terminal was taken.
#pragma once

#include <termios.h>

#include <functional>
#include <string_view>

#include "services/base/signal_watch.h"

namespace coursh {

// What a key wait finds noted, each taken once.
struct SignalNotes {
  bool resized = false;
  bool stopRequested = false;  // SIGTSTP from outside
  bool continued = false;      // SIGCONT: someone else wrote to the terminal meanwhile
};

// The handlers of the process: one installation at a time.
class TerminalSignals {
 public:
  TerminalSignals() = default;
  ~TerminalSignals() { uninstall(); }
  TerminalSignals(const TerminalSignals&) = delete;
  TerminalSignals& operator=(const TerminalSignals&) = delete;

  // Every signal that would end the program ends it through the key wait; SIGTSTP suspends, or is
  // ignored when `stopAllowed` is false (a login shell could not resume the program). False when
  // the wake pipe cannot be made.
  bool install(bool stopAllowed);
  void uninstall();

  // Readable when a signal has come; drain() empties it.
  int wakeFd() const;
  void drain() const;
  bool endRequested() const;
  // The number of the first signal that ended the program, or 0.
  int endSignal() const;
  SignalNotes takeNotes();
  // Whether takeNotes would find a stop.
  bool stopPending() const;

  // While a command runs, Ctrl-C and Ctrl-\ are the command's, and a stop stops the command and
  // the program together, as the shell's job control expects.
  void commandRuns(bool running);
  // Stops the process as SIGTSTP does, and returns once it is continued.
  void stopProcess();
  // The signals as a running command's wait watches them (the command's end included): the
  // installation's, whichever it is; its wakeFd is -1 while none is installed.
  static const SignalWatch& watch();

  // What a crash writes and sets to hand the terminal back; `mode` may be null.
  void armCrashRestore(std::string_view bytes, const termios* mode);
  void disarmCrashRestore();

  // Calls `onEnd` on a thread of its own as soon as an ending signal comes (or at once, when one
  // has come already), for what waits without the key wait: a tune playing in the foreground
  // stops at once. `onStop` is called there at every SIGTSTP that comes before, so that such a
  // wait can hand the stop to the program's thread (the key wait still acts on it as well).
  // Started only when such a wait may come, since a thread costs the start dearly; nothing while
  // no signals are installed. The thread ends with the installation.
  static void watchForEnd(std::function<void()> onEnd, std::function<void()> onStop = {});

 private:
  bool installed_ = false;
  bool stopAllowed_ = true;
};

}  // namespace coursh

// What a wait outside the key wait (a running command's) watches besides what it waits for: a
// descriptor that becomes readable whenever a signal comes, a child's end or stop among them,
// and the ending signal that has come, if any. The terminal back end's signals provide it.
#pragma once

namespace coursh {

class SignalWatch {
 public:
  virtual ~SignalWatch() = default;
  // Readable once a signal has come; -1 while no signals are watched.
  virtual int wakeFd() const = 0;
  // Empties wakeFd; what the signals noted stays noted.
  virtual void drain() const = 0;
  // The ending signal that came (SIGTERM, SIGHUP ...), or 0.
  virtual int endSignal() const = 0;
};

}  // namespace coursh

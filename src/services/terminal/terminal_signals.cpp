// The handlers touch nothing but the lock-free flags and pipes below, and the crash handler only
// what was made ready for it: the bytes and the mode that give the terminal back. A signal that the
// program was started with ignored (nohup, a background job) stays ignored.
#include "services/terminal/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace coursh {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "flags set by signal handlers");

// The number of the first ending signal that came, 0 before one has.
std::atomic<int> gEndRequested{0};
// The number of the ending signal that came last.
std::atomic<int> gEndSignal{0};
std::atomic<int> gResized{0};
std::atomic<int> gStopRequested{0};
std::atomic<int> gContinued{0};
std::atomic<int> gCommandRuns{0};
std::atomic<int> gWakeFd{-1};
std::atomic<int> gEndFd{-1};
// Set while the installation ends, so that the watcher wakes to leave.
std::atomic<int> gWatcherLeaves{0};

// What a crash writes to the terminal and the mode it sets, when armed.
constexpr std::size_t kCrashBytes = 512;
std::array<char, kCrashBytes> gCrashBytes{};
std::atomic<std::size_t> gCrashLength{0};
termios gCrashMode{};
std::atomic<int> gCrashModeSet{0};
std::atomic<int> gCrashArmed{0};

// The dispositions found at installation, by signal number.
std::vector<struct sigaction> gPrevious;

void poke(int fd) {
  if (fd < 0) return;
  char byte = 1;
  [[maybe_unused]] ssize_t written = write(fd, &byte, 1);
}

// Notes that `flag`'s signal came and wakes the key wait.
void note(std::atomic<int>& flag) {
  int savedErrno = errno;
  flag = 1;
  poke(gWakeFd);
  errno = savedErrno;
}

extern "C" void onEndSignal(int number, siginfo_t* info, void*) {
  // During a command, the terminal's Ctrl-C and Ctrl-\ are the command's (the kernel sends
  // them); the same signals sent with kill end the run, as they do at any other time.
  const bool fromTheTerminal = info == nullptr || info->si_code == SI_KERNEL;
  if ((number == SIGINT || number == SIGQUIT) && gCommandRuns.load() != 0 && fromTheTerminal) {
    return;
  }
  // The last ending signal is the one passed on to a running command.
  gEndSignal = number;
  int savedErrno = errno;
  // The first ending signal is the one the exit status reports.
  int none = 0;
  gEndRequested.compare_exchange_strong(none, number);
  poke(gWakeFd);
  // After the flag: the watcher looks at it once woken.
  poke(gEndFd);
  errno = savedErrno;
}

extern "C" void onResizeSignal(int) { note(gResized); }
// A command's end or stop: only the wait for the command wants to hear of it.
extern "C" void onChildSignal(int) {
  int savedErrno = errno;
  poke(gWakeFd);
  errno = savedErrno;
}
extern "C" void onStopSignal(int) {
  note(gStopRequested);
  int savedErrno = errno;
  poke(gEndFd);
  errno = savedErrno;
}
extern "C" void onContinueSignal(int) { note(gContinued); }

void writeAll(const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Gives the terminal back, then lets the signal do what it did before: a fault that returns here
// happens again under the old disposition; a signal that was sent is sent again.
extern "C" void onCrashSignal(int number, siginfo_t* info, void*) {
  if (gCrashArmed.exchange(0) != 0) {
    writeAll(gCrashBytes.data(), gCrashLength);
    if (gCrashModeSet != 0) tcsetattr(STDIN_FILENO, TCSANOW, &gCrashMode);
  }
  sigaction(number, &gPrevious[static_cast<std::size_t>(number)], nullptr);
  if (number == SIGABRT || info == nullptr || info->si_code <= 0) raise(number);
}

enum class Kind { kEnd, kResize, kStop, kContinue, kChild, kCrash };

struct HandledSignal {
  int number;
  Kind kind;
};

// Every signal whose default would end the program, and those a terminal program answers.
// clang-format off
constexpr HandledSignal kHandledSignals[] = {
    {SIGHUP, Kind::kEnd},     {SIGINT, Kind::kEnd},      {SIGQUIT, Kind::kEnd},
    {SIGTERM, Kind::kEnd},    {SIGUSR1, Kind::kEnd},     {SIGUSR2, Kind::kEnd},
    {SIGALRM, Kind::kEnd},    {SIGVTALRM, Kind::kEnd},   {SIGPROF, Kind::kEnd},
    {SIGIO, Kind::kEnd},      {SIGXCPU, Kind::kEnd},     {SIGPWR, Kind::kEnd},
    {SIGSTKFLT, Kind::kEnd},
    {SIGWINCH, Kind::kResize}, {SIGTSTP, Kind::kStop},   {SIGCONT, Kind::kContinue},
    {SIGCHLD, Kind::kChild},
    {SIGSEGV, Kind::kCrash},  {SIGBUS, Kind::kCrash},    {SIGFPE, Kind::kCrash},
    {SIGILL, Kind::kCrash},   {SIGABRT, Kind::kCrash},   {SIGTRAP, Kind::kCrash},
    {SIGSYS, Kind::kCrash},
};
// clang-format on

// The handled signals with their kinds: the table, then the real-time signals, which end too.
std::vector<HandledSignal> handledSignals() {
  std::vector<HandledSignal> all(std::begin(kHandledSignals), std::end(kHandledSignals));
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) all.push_back({number, Kind::kEnd});
  return all;
}

struct sigaction actionFor(Kind kind, bool stopAllowed) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  switch (kind) {
    case Kind::kEnd:
      action.sa_sigaction = onEndSignal;
      action.sa_flags |= SA_SIGINFO;
      break;
    case Kind::kResize:
      action.sa_handler = onResizeSignal;
      break;
    case Kind::kStop:
      action.sa_handler = stopAllowed ? onStopSignal : SIG_IGN;
      break;
    case Kind::kContinue:
      action.sa_handler = onContinueSignal;
      break;
    case Kind::kChild:
      action.sa_handler = onChildSignal;
      break;
    case Kind::kCrash:
      action.sa_sigaction = onCrashSignal;
      action.sa_flags |= SA_SIGINFO;
      break;
  }
  return action;
}

void setStopDisposition(void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = handler;
  sigaction(SIGTSTP, &action, nullptr);
}

int gReadWake = -1;
int gReadEnd = -1;
std::thread gWatcher;

}  // namespace

bool TerminalSignals::install(bool stopAllowed) {
  if (installed_) return true;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) return false;
  gReadWake = fds[0];
  gWakeFd = fds[1];
  stopAllowed_ = stopAllowed;
  gEndRequested = gEndSignal = gResized = gStopRequested = gContinued = gCommandRuns = 0;
  gPrevious.assign(static_cast<std::size_t>(SIGRTMAX) + 1, {});
  // Each handler is set and the disposition it replaces taken in one call; an ending signal that
  // was ignored (nohup) gets its SIG_IGN back at once. Meanwhile the signals wait, so none meets
  // a handler it was not meant to (one that waits for an ignored signal is dropped with it).
  sigset_t all;
  sigset_t mask;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &mask);
  for (const HandledSignal& handled : handledSignals()) {
    struct sigaction& previous = gPrevious[static_cast<std::size_t>(handled.number)];
    struct sigaction action = actionFor(handled.kind, stopAllowed);
    sigaction(handled.number, &action, &previous);
    if (handled.kind == Kind::kEnd && previous.sa_handler == SIG_IGN) {
      sigaction(handled.number, &previous, nullptr);
    }
  }
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  installed_ = true;
  return true;
}

void TerminalSignals::uninstall() {
  if (!installed_) return;
  disarmCrashRestore();
  if (gWatcher.joinable()) {
    gWatcherLeaves = 1;
    poke(gEndFd);
    gWatcher.join();
    gWatcherLeaves = 0;
  }
  for (const HandledSignal& handled : handledSignals()) {
    sigaction(handled.number, &gPrevious[static_cast<std::size_t>(handled.number)], nullptr);
  }
  for (int* fd : {&gReadWake, &gReadEnd}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  for (std::atomic<int>* fd : {&gWakeFd, &gEndFd}) {
    int open = fd->exchange(-1);
    if (open >= 0) close(open);
  }
  installed_ = false;
}

int TerminalSignals::wakeFd() const { return gReadWake; }

void TerminalSignals::drain() const {
  std::array<char, 64> bytes{};
  while (gReadWake >= 0 && read(gReadWake, bytes.data(), bytes.size()) > 0) {
  }
}

bool TerminalSignals::endRequested() const { return gEndRequested.load() != 0; }

int TerminalSignals::endSignal() const { return gEndRequested.load(); }

SignalNotes TerminalSignals::takeNotes() {
  SignalNotes notes;
  notes.resized = gResized.exchange(0) != 0;
  notes.stopRequested = gStopRequested.exchange(0) != 0;
  notes.continued = gContinued.exchange(0) != 0;
  return notes;
}

bool TerminalSignals::stopPending() const { return gStopRequested.load() != 0; }

void TerminalSignals::commandRuns(bool running) {
  gCommandRuns = running ? 1 : 0;
  if (!installed_ || !stopAllowed_) return;
  setStopDisposition(running ? SIG_DFL : onStopSignal);
}

namespace {

class TerminalSignalWatch : public SignalWatch {
 public:
  int wakeFd() const override { return gReadWake; }
  void drain() const override {
    std::array<char, 64> bytes{};
    while (gReadWake >= 0 && read(gReadWake, bytes.data(), bytes.size()) > 0) {
    }
  }
  int endSignal() const override { return gEndRequested.load() != 0 ? gEndSignal.load() : 0; }
};

}  // namespace

const SignalWatch& TerminalSignals::watch() {
  static const TerminalSignalWatch watch;
  return watch;
}

void TerminalSignals::stopProcess() {
  setStopDisposition(SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  setStopDisposition(onStopSignal);
  // The continuation of this stop: the caller takes the terminal back in any case.
  gContinued = 0;
}

void TerminalSignals::armCrashRestore(std::string_view bytes, const termios* mode) {
  gCrashArmed = 0;
  std::size_t length = std::min(bytes.size(), kCrashBytes);
  if (length > 0) std::memcpy(gCrashBytes.data(), bytes.data(), length);
  gCrashLength = length;
  if (mode != nullptr) gCrashMode = *mode;
  gCrashModeSet = mode != nullptr ? 1 : 0;
  gCrashArmed = 1;
}

void TerminalSignals::disarmCrashRestore() { gCrashArmed = 0; }

void TerminalSignals::watchForEnd(std::function<void()> onEnd, std::function<void()> onStop) {
  if (gWakeFd.load() < 0 || gWatcher.joinable()) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The handler must never block on it.
  fcntl(fds[1], F_SETFL, O_NONBLOCK);
  gReadEnd = fds[0];
  gEndFd = fds[1];
  // A signal that came before the pipe did not wake it: after the pipe is seen, so that no
  // signal is missed by both.
  if (gEndRequested.load() != 0) poke(fds[1]);
  try {
    gWatcher =
        std::thread([readEnd = fds[0], onEnd = std::move(onEnd), onStop = std::move(onStop)] {
          // Every signal the program's own thread acts on stays noted for it: this thread only
          // wakes whatever waits there.
          for (;;) {
            char byte = 0;
            const ssize_t got = read(readEnd, &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return;
            if (gEndRequested.load() != 0) return onEnd();
            if (gWatcherLeaves.load() != 0) return;
            if (onStop) onStop();
          }
        });
  } catch (const std::system_error&) {
    // No thread to spare: a tune then plays to its end before the program ends.
  }
}

}  // namespace coursh

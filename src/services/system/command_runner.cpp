// Running the command interpreter as a child process and waiting for it. The child starts with
// the signal dispositions and mask of a fresh program; while it runs, Ctrl-C and Ctrl-\ at the
// terminal are meant for it: a command that is not a job of its own shares them with this
// program, which ignores them until it has finished; one that is gets them alone, and the same
// signals sent to this program with kill end the run as they do at any other time. On a terminal
// it is a job of its own, in the foreground, as a shell runs a command: the program's ending
// signal can go on to the whole of it, and the program's wait hears of the child on the signals'
// wake pipe, so it waits with poll on the clock and never sleeps.
#include "services/system/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

namespace coursh {
namespace {

// Signals this program may catch or ignore; the child gets their default actions back.
constexpr int kResetSignals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,  SIGPIPE, SIGXFSZ,
                                 SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGALRM, SIGWINCH};

// Ignores the terminal's interrupt and quit keys for the lifetime of the object.
class TerminalKeysIgnored {
 public:
  TerminalKeysIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &interrupt_);
    ::sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~TerminalKeysIgnored() {
    ::sigaction(SIGINT, &interrupt_, nullptr);
    ::sigaction(SIGQUIT, &quit_, nullptr);
  }
  TerminalKeysIgnored(const TerminalKeysIgnored&) = delete;
  TerminalKeysIgnored& operator=(const TerminalKeysIgnored&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

// The attributes and file actions of one spawn, released whatever happens.
class SpawnSetup {
 public:
  SpawnSetup(bool noKeyboard, bool jobOfItsOwn) {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : kResetSignals) sigaddset(&defaults, signal);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &noneBlocked);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (jobOfItsOwn) {
      flags |= POSIX_SPAWN_SETPGROUP;
      posix_spawnattr_setpgroup(&attributes_, 0);
      // In the foreground before it runs: an interactive shell that found itself in the
      // background would stop itself until it is not.
      posix_spawn_file_actions_addtcsetpgrp_np(&actions_, STDIN_FILENO);
    }
    posix_spawnattr_setflags(&attributes_, flags);
    if (noKeyboard) posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawnattr_t* attributes() const { return &attributes_; }
  const posix_spawn_file_actions_t* actions() const { return &actions_; }

 private:
  posix_spawnattr_t attributes_;
  posix_spawn_file_actions_t actions_;
};

using SteadyClock = std::chrono::steady_clock;

// Hands the terminal's foreground to `group`, as a shell's job control does; SIGTTOU, which a
// process in the background would get for it, is held off meanwhile.
void giveTerminal(int tty, pid_t group) {
  sigset_t ttou;
  sigset_t previous;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &previous);
  ::tcsetpgrp(tty, group);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

// True when this program's process group has the terminal: only then can it lend it.
bool hasTheTerminal(int tty) { return ::isatty(tty) != 0 && ::tcgetpgrp(tty) == ::getpgrp(); }

// The wait for a command of a run with no signals watched (headless): for the command alone. A
// command stopped by Ctrl-Z is continued: where this program is stopped with it, that happens
// once both are brought back; where it is not (a secure run ignores the stop), the command
// would otherwise wait stopped for ever and the program with it.
void waitForCommand(pid_t child) {
  for (;;) {
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, WUNTRACED);
    if (waited < 0 && errno == EINTR) continue;
    if (waited == child && WIFSTOPPED(status)) {
      ::kill(child, SIGCONT);
      continue;
    }
    return;
  }
}

// The wait for a command that is a job of its own on the terminal, woken by every signal. An
// ending signal goes on to the command's process group (with SIGCONT, should it be stopped);
// what is left of the group when the grace period is over, or when the command has gone, is
// killed. Ctrl-Z stops the command's group: this program then stops too, as the whole job
// would under a shell (a secure run ignores the stop and goes on), and continues the command
// when it is continued itself.
void waitForJob(pid_t child, int tty, const SignalWatch& watch) {
  const pid_t own = ::getpgrp();
  giveTerminal(tty, child);
  bool passedOn = false;
  bool killed = false;
  SteadyClock::time_point deadline{};
  for (;;) {
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, WNOHANG | WUNTRACED);
    if (waited < 0 && errno == EINTR) continue;
    if (waited == child && WIFSTOPPED(status)) {
      // Stopped for the terminal (SIGTTIN, SIGTTOU) it only needs to be given; by Ctrl-Z, the
      // job stops.
      if (WSTOPSIG(status) == SIGTSTP) {
        giveTerminal(tty, own);
        ::raise(SIGTSTP);
      }
      giveTerminal(tty, child);
      ::kill(-child, SIGCONT);
      continue;
    }
    if (waited != 0) break;  // gone, or no child to wait for
    const int ending = watch.endSignal();
    if (ending != 0 && !passedOn) {
      ::kill(-child, ending);
      ::kill(-child, SIGCONT);
      passedOn = true;
      deadline = SteadyClock::now() + kCommandGrace;
    }
    int timeout = -1;
    if (passedOn && !killed) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now());
      if (left.count() <= 0) {
        ::kill(-child, SIGKILL);
        killed = true;
      } else {
        timeout = static_cast<int>(left.count()) + 1;
      }
    }
    pollfd wake{watch.wakeFd(), POLLIN, 0};
    ::poll(&wake, 1, timeout);
    watch.drain();
  }
  if (passedOn) ::kill(-child, SIGKILL);
  giveTerminal(tty, own);
}

}  // namespace

bool ProcessRunner::run(const std::string& interpreter, const std::string& commandLine,
                        const std::vector<std::string>& environment) {
  std::string interpreterCopy = interpreter;
  std::string option = "-c";
  std::string line = commandLine;
  std::vector<char*> arguments = {interpreterCopy.data()};
  if (!commandLine.empty()) {
    arguments.push_back(option.data());
    arguments.push_back(line.data());
  }
  arguments.push_back(nullptr);
  std::vector<std::string> entries = environment;
  std::vector<char*> entryPointers;
  entryPointers.reserve(entries.size() + 1);
  for (std::string& entry : entries) entryPointers.push_back(entry.data());
  entryPointers.push_back(nullptr);

  // The run is ending: no command is started any more.
  const bool watched = watch_ != nullptr && watch_->wakeFd() >= 0;
  if (watched && watch_->endSignal() != 0) return true;
  const bool jobOfItsOwn = watched && !noKeyboard_ && hasTheTerminal(STDIN_FILENO);
  SpawnSetup setup(noKeyboard_, jobOfItsOwn);
  std::optional<TerminalKeysIgnored> ignored;
  if (!jobOfItsOwn) ignored.emplace();
  pid_t child = 0;
  if (::posix_spawnp(&child, interpreter.c_str(), setup.actions(), setup.attributes(),
                     arguments.data(), entryPointers.data()) != 0) {
    return false;
  }
  if (jobOfItsOwn) {
    waitForJob(child, STDIN_FILENO, *watch_);
  } else {
    waitForCommand(child);
  }
  return true;
}

}  // namespace coursh

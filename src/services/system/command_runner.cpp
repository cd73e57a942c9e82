// Running the command interpreter as a child process and waiting for it. The child starts with
// the signal dispositions and mask of a fresh program; while it runs, Ctrl-C and Ctrl-\ at the
// terminal are meant for it, so this program ignores them until it has finished.
#include "services/system/command_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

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
  explicit SpawnSetup(bool noKeyboard) {
    posix_spawnattr_init(&attributes_);
    posix_spawn_file_actions_init(&actions_);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : kResetSignals) sigaddset(&defaults, signal);
    sigset_t noneBlocked;
    sigemptyset(&noneBlocked);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setsigmask(&attributes_, &noneBlocked);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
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

  SpawnSetup setup(noKeyboard_);
  TerminalKeysIgnored ignored;
  pid_t child = 0;
  if (::posix_spawnp(&child, interpreter.c_str(), setup.actions(), setup.attributes(),
                     arguments.data(), entryPointers.data()) != 0) {
    return false;
  }
  // A command stopped by Ctrl-Z is continued: where this program is stopped with it, that happens
  // once both are brought back; where it is not (a secure run ignores the stop), the command
  // would otherwise wait stopped for ever and the program with it.
  for (;;) {
    int status = 0;
    const pid_t waited = ::waitpid(child, &status, WUNTRACED);
    if (waited < 0 && errno == EINTR) continue;
    if (waited == child && WIFSTOPPED(status)) {
      ::kill(child, SIGCONT);
      continue;
    }
    return true;
  }
}

}  // namespace coursh

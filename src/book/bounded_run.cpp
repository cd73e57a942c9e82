// The ending signals are blocked while the helper runs and read from a signalfd beside its
// output, so no handler and no global is needed: on one, the group is killed and waited for, and
// the signal is raised again once unblocked. PR_SET_PDEATHSIG covers the end no one can catch
// (SIGKILL): the helper is then killed by the kernel.
#include "book/bounded_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace coursh {
namespace {

constexpr int kNotRun = 127;
constexpr std::array<int, 4> kEndingSignals = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void startChild(char* const* argv, int input, int output, pid_t parent,
                             const sigset_t& mask) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(kNotRun);
  ::setpgid(0, 0);
  const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (::dup2(input, STDIN_FILENO) < 0 || ::dup2(output, STDOUT_FILENO) < 0 ||
      (nothing >= 0 && ::dup2(nothing, STDERR_FILENO) < 0)) {
    ::_exit(kNotRun);
  }
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::execvp(argv[0], argv);
  ::_exit(kNotRun);
}

int waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

BoundedRun runBounded(const std::vector<std::string>& words, int input,
                      std::chrono::milliseconds limit) {
  BoundedRun run;
  std::vector<std::string> copies = words;
  std::vector<char*> argv;
  argv.reserve(copies.size() + 1);
  for (std::string& word : copies) argv.push_back(word.data());
  argv.push_back(nullptr);

  sigset_t ending;
  sigemptyset(&ending);
  for (int signal : kEndingSignals) sigaddset(&ending, signal);
  sigset_t before;
  ::pthread_sigmask(SIG_BLOCK, &ending, &before);
  const int signals = ::signalfd(-1, &ending, SFD_CLOEXEC);
  int pipe[2] = {-1, -1};
  if (signals < 0 || ::pipe2(pipe, O_CLOEXEC) != 0) {
    if (signals >= 0) ::close(signals);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    run.notRun = true;
    return run;
  }
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) startChild(argv.data(), input, pipe[1], parent, before);
  ::close(pipe[1]);
  int caught = 0;
  if (child > 0) {
    // Either side may set the group first; the kill below must find it.
    ::setpgid(child, child);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::array<pollfd, 2> watched = {{{pipe[0], POLLIN, 0}, {signals, POLLIN, 0}}};
    char buffer[65536];
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        run.timedOut = true;
        break;
      }
      const int ready = ::poll(watched.data(), watched.size(), static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) break;
      if (watched[1].revents != 0) {
        signalfd_siginfo info{};
        if (::read(signals, &info, sizeof info) == sizeof info) {
          caught = static_cast<int>(info.ssi_signo);
          break;
        }
      }
      if (watched[0].revents == 0) continue;
      const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      run.output.append(buffer, static_cast<std::size_t>(got));
    }
    const bool ended = !run.timedOut && caught == 0;
    if (!ended) ::kill(-child, SIGKILL);
    run.status = waitFor(child);
    if (!ended) run.status = -1;
    run.notRun = run.status == kNotRun && run.output.empty();
  } else {
    run.notRun = true;
  }
  ::close(pipe[0]);
  ::close(signals);
  ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (caught != 0) ::raise(caught);
  return run;
}

}  // namespace coursh

// Runs one command to its end and prints what it cost as "NAME VALUE" lines: the wall time, the
// CPU time of all its threads (user and system), its peak resident set and its exit status. The
// command keeps this process's standard input and output.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

long long microseconds(const timeval& time) {
  return static_cast<long long>(time.tv_sec) * 1000000 + time.tv_usec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::string(argv[1]) != "--") {
    std::cerr << "usage: run_timed -- COMMAND [ARGS...]\n";
    return 2;
  }
  auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    return 2;
  }
  if (pid == 0) {
    execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("wait4");
    return 2;
  }
  auto wall = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started);
  std::printf("wall_us %lld\n", static_cast<long long>(wall.count()));
  std::printf("cpu_us %lld\n", microseconds(usage.ru_utime) + microseconds(usage.ru_stime));
  std::printf("maxrss_kb %ld\n", usage.ru_maxrss);
  std::printf("status %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  return 0;
}

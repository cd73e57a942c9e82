// A helper program run with a time limit: in a process group of its own, its input a file, its
// output read back, the whole group killed when the limit passes, when this program is told to
// end (SIGTERM, SIGINT, SIGHUP, SIGQUIT: the signal then takes its course), or when it dies.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace coursh {

struct BoundedRun {
  // What it wrote on standard output before it ended or was killed.
  std::string output;
  // Its exit status when it ended of itself; -1 when killed or not run.
  int status = -1;
  bool timedOut = false;
  // It could not be started (not installed): `output` is empty.
  bool notRun = false;
};

// Runs `words` (found on PATH) with `input` as its standard input and its errors dropped.
BoundedRun runBounded(const std::vector<std::string>& words, int input,
                      std::chrono::milliseconds limit);

}  // namespace coursh

// The event trace of a run (--trace FILE): one line per event, for authors' scripts and tests.
// Events: beep, tone HZ UNITS, rest UNITS, run COMMAND, cd DIR, drive X:, end, fatal MESSAGE.
// The tone thread writes here too, so every line is written whole under a lock.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Opens FILE for the trace ("-" is standard output); false when it cannot be created.
  bool open(const std::string& path);
  // Keeps every line in memory as well, for tests.
  void keepLines(bool keep) { keep_ = keep; }
  void event(std::string_view line);
  std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool keep_ = false;
  std::vector<std::string> lines_;
};

}  // namespace coursh

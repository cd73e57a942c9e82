// The event trace: whole lines, flushed at once so that a run that dies still leaves them.
#include "services/base/trace.h"

namespace coursh {

Trace::~Trace() {
  if (ownsFile_ && file_ != nullptr) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
  std::lock_guard lock(mutex_);
  if (path == "-") {
    file_ = stdout;
    ownsFile_ = false;
    return true;
  }
  file_ = std::fopen(path.c_str(), "w");
  ownsFile_ = file_ != nullptr;
  return file_ != nullptr;
}

void Trace::event(std::string_view line) {
  std::lock_guard lock(mutex_);
  if (keep_) lines_.emplace_back(line);
  if (file_ == nullptr) return;
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fputc('\n', file_);
  std::fflush(file_);
}

std::vector<std::string> Trace::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

}  // namespace coursh

// The working directory of a check: the subject file's folder while its course is walked, as a
// run of the program would have it, and the folder the check started in again on every way out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace coursh {

// Keeps the working directory it was made in and goes back there when it goes.
class DirectoryGuard {
 public:
  DirectoryGuard() : saved_(std::filesystem::current_path()) {}
  ~DirectoryGuard() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  DirectoryGuard(const DirectoryGuard&) = delete;
  DirectoryGuard& operator=(const DirectoryGuard&) = delete;
  const std::filesystem::path& saved() const { return saved_; }

 private:
  std::filesystem::path saved_;
};

// Makes the folder of `subject` (found as the program finds a file) the working directory and
// gives that folder, with the subject file's `name` in it; nothing, with `why`, when it cannot.
std::optional<std::filesystem::path> enterSubjectDirectory(const std::string& subject,
                                                           std::string& name, std::string& why);

}  // namespace coursh

// Running the coursh binary in a child process: fork, redirect, exec bash, wait. The outputs go
// to files beside the course, so that neither stream can block the other.
#include "support/coursh_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace coursh::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string rather than an error, so a caller cannot
// tell a missing file from an empty one.
std::string bytesOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void execScript(const std::string& directory, const std::string& script,
                             const std::string& outPath, const std::string& errPath) {
  int in = ::open("/dev/null", O_RDONLY);
  int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit rather than exit: the child holds a copy of the test's stdio buffers, and exit would
  // flush them a second time. Bash also gives 127 for a command it cannot find, so the status
  // alone does not tell the two apart.
  if (in < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  ::execl("/bin/bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

}  // namespace

std::string whyRootCannotBecome(unsigned uid) {
  if (::access("/usr/bin/setpriv", X_OK) != 0)
    return "root cannot become another user here (no setpriv)";
  const CourseDirectory probe("probe");
  const std::string id = std::to_string(uid);
  // exec puts setpriv in the place of bash, so the status is its own when it refuses, or that of
  // "true" once the user has changed.
  const ProcessResult tried =
      probe.run("exec setpriv --reuid=" + id + " --regid=" + id + " --clear-groups true");
  if (tried.status == 0) return {};
  std::string said = tried.err;
  while (!said.empty() && said.back() == '\n') said.pop_back();
  return "root cannot become the user " + id + " here: " + said;
}

// The keys stand between single quotes, so bash passes blanks, dollar signs and backslashes on
// unchanged; the keys must not hold a single quote themselves.
std::string headlessOptions(std::string_view keys) {
  return "--keys '" + std::string(keys) + "' --clock '1994-02-01 13:45:00' --screen -";
}

CourseDirectory::CourseDirectory(std::string_view name) {
  std::string pattern = (fs::temp_directory_path() / "coursh-process-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place and opens the directory to its owner
  // alone, which is why unprivilegedCoursh() has to widen the rights later.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  path_ = (fs::path(root_) / name).string();
  fs::create_directories(path_);
}

std::string CourseDirectory::prelude() const {
  // Only XDG_STATE_HOME is exported to the programs started; COURSH stays a variable of the shell,
  // which the script expands itself.
  return "COURSH='" COURSH_BINARY "'\nexport XDG_STATE_HOME='" + root_ + "/state'\n";
}

CourseDirectory::~CourseDirectory() {
  std::error_code ignored;
  // A test may have taken the write bit away from a file or a directory.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_, ignored)) {
    // The iterator enters a directory only on its next step, so the rights added here already
    // count when it does. Errors go to the error code because a destructor must not throw.
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(root_, ignored);
}

// Directories named in `name` are made as needed, and a file already there is replaced.
void CourseDirectory::write(const std::string& name, std::string_view bytes) const {
  fs::path file = fs::path(path_) / name;
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string CourseDirectory::read(const std::string& name) const {
  return bytesOf(fs::path(path_) / name);
}

ProcessResult CourseDirectory::run(const std::string& script, const std::string& directory) const {
  const std::string outPath = root_ + "/stdout";
  const std::string errPath = root_ + "/stderr";
  const std::string where = directory.empty() ? path_ : directory;
  // Built before the fork, because the child may not allocate memory: another thread could have
  // held the allocator's lock at that moment.
  const std::string withBinary = prelude() + script;
  pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) execScript(where, withBinary, outPath, errPath);
  int status = 0;
  // A signal can interrupt the wait. Without the retry, status would still be 0 and would read as
  // a clean exit.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessResult result;
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.out = bytesOf(outPath);
  result.err = bytesOf(errPath);
  return result;
}

// Each child blocks in a read on the pipe until the parent has forked them all and closes the
// write end.
std::vector<int> CourseDirectory::runAtOnce(const std::vector<std::string>& scripts) const {
  int gate[2];
  if (::pipe(gate) != 0) throw std::runtime_error("pipe failed");
  std::vector<pid_t> children;
  for (const std::string& script : scripts) {
    const std::string withBinary = prelude() + script;
    pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    // The child gives up its own copy of the write end first. A read sees the end only when no
    // process holds that end open, so one copy left over would keep every child waiting.
    if (child == 0) {
      ::close(gate[1]);
      // The gate opens for all at once: when the parent closes its end, every read sees the end.
      char byte = 0;
      while (::read(gate[0], &byte, 1) < 0 && errno == EINTR) {
      }
      // The runs share one root, so files for their outputs would overwrite one another.
      execScript(path_, withBinary, "/dev/null", "/dev/null");
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  std::vector<int> statuses;
  // Waiting in the order of starting, not of ending, keeps each status at the index of its script.
  for (pid_t child : children) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  }
  return statuses;
}

std::string CourseDirectory::unprivilegedCoursh() const {
  if (::geteuid() != 0) return "\"$COURSH\"";
  if (!whyRootCannotBecome().empty()) return {};
  // coursh-tools beside it, where coursh looks for it, for --check and --report.
  const fs::path copy = fs::path(root_) / "coursh";
  std::error_code ignored;
  // A copy from an earlier call is kept and used again.
  if (!fs::exists(copy)) fs::copy_file(COURSH_BINARY, copy, ignored);
  const fs::path tools = fs::path(root_) / "coursh-tools";
  if (!fs::exists(tools)) fs::copy_file(COURSH_TOOLS_BINARY, tools, ignored);
  // Climbs from the course to the root and stops above it, where the path gets shorter than root_.
  // For "my course/sky" it opens "sky", "my course" and the root, but not the system's temporary
  // directory. 0755 lets others enter and read, not write.
  for (fs::path place = path_; place.string().size() >= root_.size(); place = place.parent_path()) {
    fs::permissions(place, fs::perms(0755), ignored);
  }
  return "setpriv --reuid=65534 --regid=65534 --clear-groups '" + copy.string() + "'";
}

}  // namespace coursh::testing

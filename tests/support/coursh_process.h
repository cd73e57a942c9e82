// The coursh program run as a real process: a course directory of its own, a shell script that
// starts the binary (as "$COURSH") with whatever limits a test sets, and what the run left
// behind: its exit, its two output streams and the files of the directory. Also: coursh as a
// learner without root's rights, and many learners started at the same moment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace coursh::testing {

struct ProcessResult {
  // The exit status, or -1 when a signal ended the process (then `signal` names it).
  int status = -1;
  int signal = 0;
  std::string out;
  std::string err;
};

// Why root cannot run a command here as the unprivileged user `uid` the way the tests do,
// through setpriv (none installed; setpriv refused, as in a container without CAP_SETUID or a
// user namespace that does not map the user), with what setpriv said; empty when it can.
std::string whyRootCannotBecome(unsigned uid = 65534);

// The options a headless run of the fault tests gives: the keys, a clock that stands still and
// the screen on standard output.
std::string headlessOptions(std::string_view keys);

class CourseDirectory {
 public:
  // A fresh directory; `name` may hold blanks and separators ("my course/sky").
  explicit CourseDirectory(std::string_view name = "course");
  ~CourseDirectory();
  CourseDirectory(const CourseDirectory&) = delete;
  CourseDirectory& operator=(const CourseDirectory&) = delete;

  // The course directory itself, and the temporary directory above it.
  const std::string& path() const { return path_; }
  const std::string& root() const { return root_; }
  void write(const std::string& name, std::string_view bytes) const;
  std::string read(const std::string& name) const;

  // Runs `script` with bash in `directory` (the course directory when empty), COURSH naming the
  // binary, standard input from /dev/null. XDG_STATE_HOME is the folder "state" beside the course
  // unless the script sets it.
  ProcessResult run(const std::string& script, const std::string& directory = {}) const;

  // Runs each script as run() does, all of them let go at the same moment, their outputs
  // dropped; the exit statuses in order (-1 for a run a signal ended).
  std::vector<int> runAtOnce(const std::vector<std::string>& scripts) const;

  // The command that starts coursh as a learner with no rights beyond their own: for root, the
  // binaries copied where the user nobody can run them, through setpriv, with the directories above
  // the course opened to nobody for reading; for anyone else, "$COURSH". Empty when root cannot
  // give up its rights here: the caller skips with whyRootCannotBecome().
  std::string unprivilegedCoursh() const;

 private:
  // What every script starts with: COURSH and the state directory.
  std::string prelude() const;
  std::string root_;
  std::string path_;
};

}  // namespace coursh::testing

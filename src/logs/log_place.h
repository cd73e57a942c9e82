// Where the two logs go: the course's working directory, or the directory --log-dir (or
// COURSH_LOG_DIR) names; and, when the course's directory will not take them, the learner's own
// state directory for the course, which also keeps the resume point.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "services/files/directory_way.h"

namespace coursh {

struct Program;
struct ProgramState;

// FNV-1a, 32 bits.
std::uint32_t fnv1a32(std::string_view bytes);

// The name of a course's state directory: the course directory's own name, "-" and the FNV-1a
// hash of its real path in eight lower-case hex digits.
std::string stateDirectoryName(std::string_view courseRealPath);

// The log directory `pattern` for the learner `login`: "%u" is the login name, "%%" a percent sign;
// any other "%" stands as it is.
std::string expandLogDirectory(std::string_view pattern, std::string_view login);

// Sets courseDirectory, stateRoot ($XDG_STATE_HOME/coursh, or ~/.local/state/coursh) and
// stateDirectory (stateRoot/NAME) for the course in the working directory, from System's
// environment; the last two empty when neither names a directory, or HOME is not there.
void findStateDirectory(Program& program);

// Opens the learner's own folder of coursh (stateRoot), or the folder `below` in it, each step
// from the state home on made when missing (kPrivateDirectoryMode), never a link, and the
// learner's own that no one else may write to; not open when it is not to be used.
OpenDirectory openStateFolder(const ProgramState& state, std::string_view below = {});

// Opens the log `name` on `channel` where it goes and returns the path of the file in use. A "%u"
// in the log directory names the learner's own folder (expandLogDirectory). Made
// with its parents when missing, the log directory must take the log; the course's directory
// may refuse it, and the state directory then takes it, the learner seeing nothing of it. A log
// that cannot be opened even there, or whose state directory is not the learner's own, raises the
// course directory's failure. Every directory on the way is opened step by step
// (openDirectoryWay): a link where a log would go is refused with "Path/File access error".
std::string openLogWhereItGoes(Program& program, std::string_view name, int channel);

}  // namespace coursh

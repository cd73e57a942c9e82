// Reading a file of the course for a screen: the file is open on the content channel only while
// its reader of course/ reads it, and the reader's error ends the program as a failed file read
// does, naming the file.
#pragma once

#include <string_view>
#include <utility>

#include "course/line_source.h"
#include "course/read_result.h"
#include "program/program_state.h"

namespace coursh {

// Reads `file` with `reader` and gives back what it read, the file closed again; raises the
// reader's error (FatalError) instead when there is one.
template <typename Content>
Content loadCourseFile(Program& program, std::string_view file,
                       ReadResult<Content> (*reader)(LineSource&)) {
  ChannelLines lines(program.files, file, kContentChannel);
  ReadResult<Content> read = reader(lines);
  raiseReadError(read.error, file);
  return std::move(read.content);
}

}  // namespace coursh

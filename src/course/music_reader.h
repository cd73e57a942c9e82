// The music file: up to 255 lines, each a music string; the rest are never read.
#pragma once

#include <string>
#include <vector>

#include "course/line_source.h"
#include "course/read_result.h"

namespace coursh {

inline constexpr int kMaxMusicLines = 255;

// Line N of the file is element N - 1.
ReadResult<std::vector<std::string>> readMusicFile(LineSource& lines);

}  // namespace coursh

// Reading a music file: its first 255 lines, each a music string.
#include "course/music_reader.h"

namespace coursh {

ReadResult<std::vector<std::string>> readMusicFile(LineSource& lines) {
  ReadResult<std::vector<std::string>> read;
  while (static_cast<int>(read.content.size()) < kMaxMusicLines && !lines.atEnd()) {
    read.content.push_back(lines.readLine());
  }
  return read;
}

}  // namespace coursh

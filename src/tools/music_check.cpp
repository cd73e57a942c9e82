// A music file as the music player reads it: up to 255 lines, each a music string that must pass
// the notation reader, which stops the program at the first command that breaks its rules.
#include "tools/course_walk.h"

namespace coursh {

void checkMusicFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  if (!walk.firstVisit(FileRole::Music, name)) return;
  auto lines = walk.readLines(FileRole::Music, name, from);
  if (!lines) return;
  if (lines->size() > static_cast<std::size_t>(kMusicLineLimit)) {
    walk.report.warning(walk.placeIn(name, kMusicLineLimit + 1), "music lines after the 255th are not played");
  }
}

}  // namespace coursh

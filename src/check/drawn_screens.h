// What the checker looks at on the screens that screens/ draws for a learner: the course's look
// as the checked program took it from the subject file, the rows on which text stands in the
// colour of its own background, and how wide a line of the author's is on the screen.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "check/course_walk.h"
#include "screens/course_look.h"

namespace coursh {

class Screen;

CourseLook checkedLook(const CourseWalk& walk);

// The rows of `screen` that hold a glyph shown in the colour of its background.
std::vector<int> unseenRows(const Screen& screen);

// The columns a line of the author's takes, through the course's encoding.
std::size_t shownWidth(const CourseWalk& walk, std::string_view text);

// A line wider than the screen: it wraps onto the next row and moves what follows down.
void warnOfWideLine(CourseWalk& walk, const std::string& name, int line, std::string_view text,
                    std::string_view what);

}  // namespace coursh

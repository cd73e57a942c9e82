// The settings of the subject file: one split line applied to the program, and the keys of the
// settings that come in families (bindings, colours), which the course checker knows too.
#pragma once

#include <array>
#include <string_view>

#include "course/line_splitter.h"
#include "program/program_state.h"

namespace coursh {

// F1 to F4; "f4file" binds F4 with the same rules as the other three.
inline constexpr std::array<std::string_view, 4> kBindingKeys = {"f1file", "f2file", "f3file",
                                                                 "f4file"};

// "encoding utf-8": the course's text is UTF-8 (a key of this platform; older subjects never
// carry it, and their files are code page 437).
inline constexpr std::string_view kEncodingKey = "encoding";
inline constexpr std::string_view kUtf8Encoding = "utf-8";

// A colour setting, the field it sets and the value that "monochrome" gives it.
struct ColorKey {
  std::string_view key;
  int ColorScheme::*field;
  int monochrome;
};

inline constexpr std::array<ColorKey, 16> kColorKeys = {{
    {"color.menu.f", &ColorScheme::menuForeground, 7},
    {"color.menu.b", &ColorScheme::menuBackground, 0},
    {"color.menu.n", &ColorScheme::menuNotesForeground, 15},
    {"color.menu.j", &ColorScheme::menuJumpForeground, 15},
    {"color.text.f", &ColorScheme::textForeground, 7},
    {"color.text.b", &ColorScheme::textBackground, 0},
    {"color.text.j", &ColorScheme::textPromptForeground, 15},
    {"color.jump.f", &ColorScheme::jumpForeground, 7},
    {"color.jump.b", &ColorScheme::jumpBackground, 0},
    {"color.jump.m", &ColorScheme::jumpMessageForeground, 15},
    {"color.qamc.f", &ColorScheme::questionForeground, 7},
    {"color.qamc.b", &ColorScheme::questionBackground, 0},
    {"color.quit.f", &ColorScheme::quitForeground, 15},
    {"color.quit.b", &ColorScheme::quitBackground, 0},
    {"color.shel.f", &ColorScheme::shellForeground, 15},
    {"color.shel.b", &ColorScheme::shellBackground, 0},
}};

// A line whose first field is no key is a comment. A "start" line without kind or file ends
// the program (endProgram).
void applySetting(Program& program, const SplitLine& line);

// NO_COLOR (set and not empty) acts as a "monochrome" line after every line of the file, so no
// colour line can undo it.
void applyNoColor(Program& program);

}  // namespace coursh

// The settings of the subject file as one table: each key, what it takes after it, and how it
// applies to the settings a course starts with. Start-up applies it to the ProgramState through
// its adapter; the checker applies the same table and asks it what each line's value does.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "course/action.h"
#include "course/color_scheme.h"
#include "course/line_splitter.h"

namespace coursh {

// F1 to F4; "f4file" binds F4 with the same rules as the other three.
inline constexpr std::array<std::string_view, 4> kBindingKeys = {"f1file", "f2file", "f3file",
                                                                 "f4file"};

// "encoding utf-8": the course's text is UTF-8 (a key of this platform; older subjects never
// carry it, and their files are code page 437).
inline constexpr std::string_view kEncodingKey = "encoding";
inline constexpr std::string_view kUtf8Encoding = "utf-8";
inline constexpr std::string_view kStartKey = "start";
inline constexpr std::string_view kMonochromeKey = "monochrome";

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

// What a key takes after it.
enum class SettingTakes {
  Binding,           // a kind, a file and an extra: f1file to f4file
  NoteText,          // the rest of the line, kept whole: menu.notes1 to 4
  Start,             // a kind, a file and a jump file ending in "jmp": start
  OnOrOff,           // user.dat
  Off,               // user.notes
  Directory,         // a directory, with or without a drive: directory
  EnvironmentEntry,  // NAME=VALUE for the commands' environment: dospath
  Colour,            // a number: the colour keys
  Nothing,           // monochrome
  Encoding,          // utf-8: encoding
  FileName,          // the answer key, which only the teacher's tools read
};

struct SettingKey {
  std::string_view key;
  SettingTakes takes;
};

// The key a line's first field names, if any: a line whose first field is no key is a comment.
std::optional<SettingKey> settingKeyOf(std::string_view word);

// Every key: the bindings, the twelve others and the colours.
inline constexpr std::size_t kSettingKeyCount = kBindingKeys.size() + 12 + kColorKeys.size();
std::array<std::string_view, kSettingKeyCount> allSettingKeys();

// What the settings of a course hold before and after its subject file is applied.
struct SubjectSettings {
  std::array<std::string, 4> menuNotes = {"F1 - PROGRAM HELP MENU", "F2 - SUBJECT MAIN MENU",
                                          "F9 - SHELL TO DOS", "F10- QUIT"};
  ColorScheme colors;
  std::array<Action, 4> functionKeyBindings;
  Action start;
  bool activityLogOn = true;
  bool notesLogOn = true;
  std::string targetDrive;
  std::string targetDirectory;
  bool textInUtf8 = false;
};

// What the program does besides, after a line is applied.
enum class SettingEffect {
  None,
  // A "start" line without kind or file: there is nothing to start, and the program ends here.
  EndsProgram,
  // "dospath": the commands' environment takes the entry fields[2] (a service of the system).
  SetsEnvironment,
};

// Applies one split line of the subject file, in file order, so a later line overrides an
// earlier one.
SettingEffect applySettingLine(SubjectSettings& settings, const SplitLine& line);

// Why the value of a setting line does not do what its key is for, for the checker; nothing when
// it does. `fatal` is set when the program stops on the line.
struct SettingProblem {
  std::string message;
  bool fatal = false;
};
std::optional<SettingProblem> settingValueProblem(const SettingKey& key, const SplitLine& line);

}  // namespace coursh

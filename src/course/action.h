// The Action of a course (a kind, a file and an extra) and its kinds, named once: the enum the
// program tests and one table from each kind's own text, which the files and the logs keep.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace coursh {

// Every kind a rule of the program knows; Other is a kind no rule knows (empty, misspelt, in
// capitals), which is carried out as nothing.
enum class ActionKind { Other, Batch, Shell, Shellp, Music, Question, Text, Menu, Sequence, Quit };

struct ActionKindName {
  ActionKind kind;
  std::string_view text;
};

inline constexpr std::array<ActionKindName, 9> kActionKindNames = {{
    {ActionKind::Batch, "batch"},
    {ActionKind::Shell, "shell"},
    {ActionKind::Shellp, "shellp"},
    {ActionKind::Music, "music"},
    {ActionKind::Question, "qamc"},
    {ActionKind::Text, "text"},
    {ActionKind::Menu, "menu"},
    {ActionKind::Sequence, "sequence"},
    {ActionKind::Quit, "quit"},
}};

// The kind that `text` names, exactly as written (no case folding), or Other.
constexpr ActionKind actionKindOf(std::string_view text) {
  for (const ActionKindName& name : kActionKindNames) {
    if (name.text == text) return name.kind;
  }
  return ActionKind::Other;
}

// The text of a known kind; empty for Other.
constexpr std::string_view kindText(ActionKind kind) {
  for (const ActionKindName& name : kActionKindNames) {
    if (name.kind == kind) return name.text;
  }
  return {};
}

struct Action {
  // The kind as the file wrote it (after the splitter's folding): the logs write it back.
  std::string kind;
  std::string file;
  std::string extra;
  bool operator==(const Action&) const = default;
  ActionKind kindCode() const { return actionKindOf(kind); }
  bool is(ActionKind known) const { return kindCode() == known; }
};

// An Action of a known kind.
inline Action makeAction(ActionKind kind, std::string file, std::string extra = {}) {
  return {std::string(kindText(kind)), std::move(file), std::move(extra)};
}

}  // namespace coursh

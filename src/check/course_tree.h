// Where a file a course names really is, and whether it lies in the course's own folder: a course
// built by someone else must not lead a tool to show what lies outside it (/etc/shadow, ../..).
#pragma once

#include <filesystem>

namespace coursh {

// The path with every link followed, as far as it exists.
std::filesystem::path realPathOf(const std::filesystem::path& path);

// Whether `real` (a real path) is `tree` (a real path) or lies below it.
bool liesWithin(const std::filesystem::path& tree, const std::filesystem::path& real);

}  // namespace coursh

// The checker's diagnostics and summary. Messages hold names and kinds taken from the author's
// files, so every line is escaped on its way out: nothing from a file reaches the terminal raw.
#include "check/check_report.h"

#include <algorithm>
#include <utility>

#include "services/base/printable_text.h"

namespace coursh {
namespace {

// Only a count of 1 takes the singular, so 0 gives "0 errors".
std::string counted(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// The flag stored here is the one known so far; setNamesInUtf8 rewrites it when the setting is
// read later.
void CheckReport::error(const SourcePlace& place, std::string message) {
  diagnostics_.push_back({place.file, place.line, Severity::Error, std::move(message), utf8_});
  ++errors_;
}

void CheckReport::warning(const SourcePlace& place, std::string message) {
  diagnostics_.push_back({place.file, place.line, Severity::Warning, std::move(message), utf8_});
  ++warnings_;
}

void CheckReport::setNamesInUtf8(bool utf8) {
  utf8_ = utf8;
  for (Diagnostic& diagnostic : diagnostics_) diagnostic.utf8 = utf8;
}

// The file's number is its rank in the sorted output. A name counted twice raises the count again
// but keeps its first rank, because emplace leaves an existing entry alone.
void CheckReport::countFile(const std::string& shownName) {
  ++filesChecked_;
  fileOrder_.emplace(shownName, filesChecked_);
}

std::string CheckReport::diagnosticsText() const {
  auto order = [&](const std::string& file) {
    auto known = fileOrder_.find(file);
    // A file that was never counted ranks after the counted ones: with 3 files checked it gets 4.
    return known == fileOrder_.end() ? filesChecked_ + 1 : known->second;
  };
  std::vector<Diagnostic> sorted = diagnostics_;
  // The sort must be stable, so that two diagnostics for the same file and line stay in the order
  // they were reported. It works on a copy, and diagnostics_ keeps its own order.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const Diagnostic& a, const Diagnostic& b) {
    int orderA = order(a.file);
    int orderB = order(b.file);
    return orderA != orderB ? orderA < orderB : a.line < b.line;
  });
  std::string out;
  for (const Diagnostic& diagnostic : sorted) out += diagnosticLine(diagnostic) + "\n";
  return out;
}

std::string diagnosticLine(const Diagnostic& diagnostic) {
  return printableName(diagnostic.file, diagnostic.utf8) + ":" + std::to_string(diagnostic.line) +
         ": " + (diagnostic.severity == Severity::Error ? "error: " : "warning: ") +
         printableName(diagnostic.message, diagnostic.utf8);
}

std::string CheckReport::text() const {
  return diagnosticsText() + summaryText(filesChecked_, errors_, warnings_) + "\n";
}

std::string summaryText(int files, int errors, int warnings) {
  return counted(files, "file", "files") + " checked, " + counted(errors, "error", "errors") +
         ", " + counted(warnings, "warning", "warnings");
}

// Adds the quotes and nothing else; bytes from the file are escaped later, in diagnosticLine.
std::string quotedName(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace coursh

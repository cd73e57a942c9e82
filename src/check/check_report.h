// What the course checker found, in the form editors and compilers use: FILE:LINE: error: MESSAGE
// and FILE:LINE: warning: MESSAGE, one line each, file by file in the order the files were
// checked and line by line within a file, then a summary line.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

enum class Severity { Error, Warning };

struct Diagnostic {
  std::string file;
  int line = 1;
  Severity severity = Severity::Error;
  std::string message;
  // The course's text is UTF-8: its names are shown as UTF-8, not as code page 437 glyphs.
  bool utf8 = false;
};

// A place in an author's file: where an Action or a setting was written.
struct SourcePlace {
  std::string file;
  int line = 1;
};

class CheckReport {
 public:
  void error(const SourcePlace& place, std::string message);
  void warning(const SourcePlace& place, std::string message);
  // A file read in full, as its diagnostics name it.
  void countFile(const std::string& shownName);
  // The course's names are UTF-8 ("encoding utf-8"): every diagnostic shows them so, those made
  // before the setting was read included.
  void setNamesInUtf8(bool utf8);

  const std::vector<Diagnostic>& diagnostics() const { return diagnostics_; }
  int errors() const { return errors_; }
  int warnings() const { return warnings_; }
  int filesChecked() const { return filesChecked_; }

  // Every diagnostic line, bytes from the files escaped, and the summary.
  std::string text() const;
  // The diagnostic lines alone.
  std::string diagnosticsText() const;

 private:
  std::vector<Diagnostic> diagnostics_;
  int errors_ = 0;
  int warnings_ = 0;
  int filesChecked_ = 0;
  std::map<std::string, int> fileOrder_;
  bool utf8_ = false;
};

// One diagnostic as --check prints it, escaped: "FILE:LINE: error: MESSAGE".
std::string diagnosticLine(const Diagnostic& diagnostic);

// "9 files checked, 2 errors, 1 warning"
std::string summaryText(int files, int errors, int warnings);

// A name or a kind from an author's file, quoted for a message.
std::string quotedName(std::string_view text);

}  // namespace coursh

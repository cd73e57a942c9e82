// A question file read as the question viewer reads it, with the line and item reading of the
// file service: blocks of up to 22 lines ended by "/answer", and after a "/more" line three items
// and one more line. A file that ends there is read past its end and stops the program.
#include <array>
#include <string>

#include "services/program_end.h"
#include "tools/course_walk.h"

namespace coursh {
namespace {

constexpr int kBlocks = 16;
constexpr int kBlockLines = 22;
constexpr std::string_view kAnswerLine = "/answer";
constexpr std::string_view kMoreLine = "/more";

// The kind of each block's "/more" line, blocks 0 to 15; empty where there is none.
std::array<std::string, kBlocks> readMoreKinds(TextFiles& files, const std::string& name) {
  std::array<std::string, kBlocks> kinds;
  files.openForReading(name, kContentChannel);
  for (std::size_t block = 0; block < kBlocks; ++block) {
    for (int slot = 1; slot <= kBlockLines; ++slot) {
      if (files.atEndOfFile(kContentChannel)) {
        files.closeChannel(kContentChannel);
        return kinds;
      }
      std::string line = files.readLine(kContentChannel);
      if (line == kMoreLine) {
        kinds[block] = files.readItem(kContentChannel);
        files.readItem(kContentChannel);
        files.readItem(kContentChannel);
        line = files.readLine(kContentChannel);
      }
      if (line == kAnswerLine) break;
    }
  }
  files.closeChannel(kContentChannel);
  return kinds;
}

}  // namespace

QuestionFacts checkQuestionFile(CourseWalk& walk, const std::string& name, const SourcePlace& from) {
  QuestionFacts facts;
  if (!walk.firstVisit(FileRole::Question, name)) return facts;
  auto lines = walk.readLines(FileRole::Question, name, from);
  if (!lines) return facts;
  std::array<std::string, kBlocks> kinds;
  try {
    kinds = readMoreKinds(walk.program.files, name);
  } catch (const FatalError& error) {
    walk.program.files.closeAll();
    const int last = static_cast<int>(lines->size());
    std::string where = !lines->empty() && lines->back() == kMoreLine ? "\"/more\" is the last line"
                                                                      : "the \"/more\" item line is the last line";
    if (error.message != kInputPastEndOfFile) where = "the question cannot be read";
    walk.report.error(walk.placeIn(name, last), where + ": the program stops with " + quotedName(error.message));
    return facts;
  }
  facts.opened = true;
  // After the choice only these kinds still offer more information; "sequence" only outside one.
  for (std::size_t block = 1; block < kBlocks; ++block) {
    const std::string& kind = kinds[block];
    if (kind == "text" || kind == "batch" || kind == "music") {
      facts.moreOutsideSequence = facts.moreInSequence = true;
    }
    if (kind == "sequence") facts.moreOutsideSequence = true;
  }
  return facts;
}

}  // namespace coursh

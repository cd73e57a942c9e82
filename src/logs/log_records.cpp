// Every record of the activity log (channel 2) and the notes log (channel 3), byte for byte.
// Items are joined next to each other or padded to the next 14-column print zone by the channel;
// every line ends in CR LF. A writer whose log is off writes nothing at all. The records that
// belong together (the start lines, the banner, a dump, a note) reach the log in one write.
#include "logs/log_records.h"

#include <initializer_list>
#include <string>

#include "program/program_state.h"
#include "services/console/keys.h"

namespace coursh {
namespace {

// One item of a line and the join that follows it.
struct Item {
  std::string_view text;
  Separator join;
};

void writeLogLine(Program& program, int channel, std::initializer_list<Item> items) {
  for (const Item& item : items) program.files.writeItem(channel, item.text, item.join);
}

bool activityOn(const Program& program) { return program.state.activityLogOn; }
bool notesOn(const Program& program) { return program.state.notesLogOn; }

// The records written inside `write` go to the log on `channel` in one write.
template <typename Write>
void writeAsOneGroup(Program& program, int channel, Write write) {
  program.files.beginRecordGroup(channel);
  write();
  program.files.endRecordGroup(channel);
}

// "starting " zone date zone time: the first line of both logs' start records.
void writeStartingLine(Program& program, int channel) {
  std::string date = program.system.dateText();
  std::string time = program.system.timeText();
  writeLogLine(
      program, channel,
      {{kStartingLead, Separator::Zone}, {date, Separator::Zone}, {time, Separator::LineEnd}});
}

// text next to date zone time, as the lines around a visit to the interpreter have it.
void writeStampedLine(Program& program, std::initializer_list<std::string_view> lead) {
  for (std::string_view part : lead)
    program.files.writeItem(kActivityLogChannel, part, Separator::None);
  std::string date = program.system.dateText();
  std::string time = program.system.timeText();
  writeLogLine(program, kActivityLogChannel, {{date, Separator::Zone}, {time, Separator::LineEnd}});
}

// A dump of trail positions 1 to count; the final dump puts the kind before the file.
void writeDump(Program& program, int count, bool kindFirst) {
  const std::string rule(kDumpRuleLength, '-');
  writeAsOneGroup(program, kActivityLogChannel, [&] {
    writeLogLine(program, kActivityLogChannel, {{kBeginDump, Separator::LineEnd}});
    for (int i = 1; i <= count; ++i) {
      const TrailEntry& entry = program.state.trail[i];
      const std::string& first = kindFirst ? entry.kind : entry.file;
      const std::string& second = kindFirst ? entry.file : entry.kind;
      writeLogLine(program, kActivityLogChannel, {{rule, Separator::LineEnd}});
      writeLogLine(program, kActivityLogChannel,
                   {{entry.date, Separator::Zone},
                    {entry.time, Separator::Zone},
                    {first, Separator::Zone},
                    {second, Separator::Zone},
                    {entry.extra, Separator::LineEnd}});
    }
    writeLogLine(program, kActivityLogChannel, {{kEndDump, Separator::LineEnd}});
  });
}

// "NAME.FILE$ = " next to the file zone "START: " next to date next to " " next to time.
void writeNoteHeader(Program& program, std::string_view label, std::string_view file) {
  if (!notesOn(program)) return;
  std::string date = program.system.dateText();
  std::string time = program.system.timeText();
  writeLogLine(program, kNotesLogChannel,
               {{label, Separator::None},
                {file, Separator::Zone},
                {"START: ", Separator::None},
                {date, Separator::None},
                {" ", Separator::None},
                {time, Separator::LineEnd}});
}

}  // namespace

void writeStartLines(Program& program) {
  if (!activityOn(program)) return;
  writeAsOneGroup(program, kActivityLogChannel, [&] {
    writeStartingLine(program, kActivityLogChannel);
    const Action& start = program.state.currentAction;
    writeLogLine(program, kActivityLogChannel,
                 {{start.kind, Separator::Zone},
                  {start.file, Separator::Zone},
                  {start.extra, Separator::LineEnd}});
  });
}

void writeShelloutLine(Program& program) {
  if (!activityOn(program)) return;
  writeStampedLine(program, {kShelloutLead});
}

void writeShelloutReturnLine(Program& program) {
  if (!activityOn(program)) return;
  writeStampedLine(program, {kShelloutReturnLead});
}

void writeExternalStartLine(Program& program, std::string_view command) {
  if (!activityOn(program)) return;
  writeStampedLine(program, {kExternalLead, command, kCommandStampJoin});
}

void writeExternalReturnLine(Program& program, std::string_view command) {
  if (!activityOn(program)) return;
  writeStampedLine(program, {kExternalReturnLead, command, kCommandStampJoin});
}

void writeAnswerRecord(Program& program, int selectedAnswer) {
  if (!activityOn(program)) return;
  const std::string letter(1, entryLetter(selectedAnswer));
  writeLogLine(program, kActivityLogChannel,
               {{program.state.questionFile, Separator::Zone},
                {kAnswerSelected, Separator::None},
                {letter, Separator::LineEnd}});
}

void writeTrailDump(Program& program, int count) {
  if (!activityOn(program)) return;
  writeDump(program, count, false);
}

void writeFinalDump(Program& program, int count) {
  if (!activityOn(program)) return;
  writeDump(program, count, true);
}

void writeNotesBanner(Program& program) {
  if (!notesOn(program)) return;
  writeAsOneGroup(program, kNotesLogChannel, [&] {
    writeNotesRule(program, '>');
    writeLogLine(
        program, kNotesLogChannel,
        {{kNotesBannerTitle, Separator::None}, {program.state.subjectFile, Separator::LineEnd}});
    writeStartingLine(program, kNotesLogChannel);
    writeNotesRule(program, '>');
  });
}

void beginNote(Program& program) {
  if (notesOn(program)) program.files.beginRecordGroup(kNotesLogChannel);
}

void endNote(Program& program) {
  if (notesOn(program)) program.files.endRecordGroup(kNotesLogChannel);
}

void writeMenuNoteHeader(Program& program) {
  writeNoteHeader(program, kMenuNoteLead, program.state.menuFile);
}

void writeTextNoteHeader(Program& program, const std::string& textFile) {
  writeNoteHeader(program, kTextNoteLead, textFile);
}

void writeJumpNoteHeader(Program& program) {
  writeNoteHeader(program, kJumpNoteLead, program.state.jumpFile);
}

void writeQuestionNoteHeader(Program& program) {
  writeNoteHeader(program, kQuestionNoteLead, program.state.questionFile);
}

void writeNotesRule(Program& program, char ruleChar, int n) {
  if (!notesOn(program)) return;
  const std::string rule(static_cast<std::size_t>(n < 0 ? 0 : n), ruleChar);
  writeLogLine(program, kNotesLogChannel, {{rule, Separator::LineEnd}});
}

void writeNotesLine(Program& program, std::string_view text) {
  if (!notesOn(program)) return;
  writeLogLine(program, kNotesLogChannel, {{text, Separator::LineEnd}});
}

}  // namespace coursh

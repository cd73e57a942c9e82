// The program from start-up to its end: a failure anywhere becomes the fatal error display, and
// whatever ends the run, the trail entries still waiting reach the activity log first.
#include <exception>
#include <string>

#include "logs/journal.h"
#include "logs/trail.h"
#include "program/program_state.h"
#include "startup/start_up.h"

namespace coursh {

namespace {

// On every way out, after the final dump: the journal goes when nothing of it waits any more.
class JournalClosing {
 public:
  explicit JournalClosing(Program& program) : program_(program) {}
  ~JournalClosing() { closeJournal(program_); }
  JournalClosing(const JournalClosing&) = delete;
  JournalClosing& operator=(const JournalClosing&) = delete;

 private:
  Program& program_;
};

}  // namespace

void runProgram(Program& program) {
  JournalClosing journalClosing(program);
  try {
    startUp(program);
    runMainLoop(program);
  } catch (const FatalError& error) {
    writeWaitingTrail(program);
    stopWithError(program, error);
  } catch (const std::exception& failure) {
    // A failure of the library (memory, a thread or a lock the system refused): it still ends
    // through the fatal error display, with every record written out.
    writeWaitingTrail(program);
    stopWithError(program,
                  FatalError{std::string(messageOfFailure(failure, kUnprintableError)), false, {}});
  } catch (const ProgramEnd&) {
    // A signal or the end of a key script; the quit paths have written their dump already.
    writeWaitingTrail(program);
    throw;
  }
}

}  // namespace coursh

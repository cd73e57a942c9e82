// Playing a music string: the reader hands each tone to the queue, waiting for room as it goes;
// in the foreground the string returns once the queue has run dry.
#include "services/music/queued_music.h"

#include <utility>

#include "services/base/program_end.h"
#include "services/music/terminal_notes.h"

namespace coursh {

QueuedMusic::QueuedMusic(std::unique_ptr<SoundSink> sink, std::unique_ptr<ToneClock> clock)
    : sink_(std::move(sink)), clock_(std::move(clock)), queue_(*sink_, *clock_) {}

QueuedMusic::~QueuedMusic() { queue_.stop(); }

void QueuedMusic::playString(std::string_view text) {
  bool whole = interpretMusicString(text, state_, [this](ToneEntry entry) {
    if (entry.frequency != 0)
      entry.terminalNote = terminalNote(noteNumberOf(entry.frequency), tuneMove_);
    queue_.push(entry);
  });
  if (queue_.cancelled()) throw ProgramEnd{0, {}};
  if (!whole) raiseError(kIllegalFunctionCall);
  if (!state_.background) queue_.waitUntilEmpty();
  if (queue_.cancelled()) throw ProgramEnd{0, {}};
}

// The tune is read ahead from the settings it starts with; the strings are played afterwards.
void QueuedMusic::beginTune(const std::vector<std::string>& lines) {
  tuneMove_ = tuneOctaveMove(tuneNotes(lines, state_));
}

void QueuedMusic::stop() { queue_.stop(); }

void QueuedMusic::cancel() { queue_.cancel(); }

}  // namespace coursh

// Music on the recording sink and a virtual clock: what a string queues, as the trace shows it,
// without any real time passing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/base/program_end.h"
#include "services/base/trace.h"
#include "services/music/queued_music.h"

namespace coursh::testing {

class RecordedMusic {
 public:
  RecordedMusic() {
    trace.keepLines(true);
    auto virtualClock = std::make_unique<VirtualToneClock>();
    clock = virtualClock.get();
    music = std::make_unique<QueuedMusic>(makeTracingSink(makeSilentSink(), trace),
                                          std::move(virtualClock));
  }

  // Plays a string; a refused one reads "refused" after what it queued, which is then played out.
  std::string play(std::string_view text) {
    std::size_t before = trace.lines().size();
    std::string ending;
    try {
      music->playString(text);
    } catch (const FatalError& error) {
      ending = error.message == kIllegalFunctionCall ? "refused" : error.message;
      music->finish();
    }
    std::vector<std::string> lines = trace.lines();
    std::string played;
    for (std::size_t i = before; i < lines.size(); ++i)
      played += (played.empty() ? "" : ", ") + lines[i];
    if (!ending.empty()) played += (played.empty() ? "" : ", ") + ending;
    return played;
  }

  Trace trace;
  VirtualToneClock* clock = nullptr;
  std::unique_ptr<QueuedMusic> music;
};

}  // namespace coursh::testing

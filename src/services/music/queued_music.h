// The music of a run: one MusicState for the whole run, the play queue, its clock and its sink.
// A string refused in the middle has queued what came before the command that broke the rules.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/music/music.h"
#include "services/music/music_string.h"
#include "services/music/sound_sink.h"
#include "services/music/tone_clock.h"
#include "services/music/tone_queue.h"

namespace coursh {

class QueuedMusic : public Music {
 public:
  QueuedMusic(std::unique_ptr<SoundSink> sink, std::unique_ptr<ToneClock> clock);
  ~QueuedMusic() override;

  void playString(std::string_view text) override;
  void beginTune(const std::vector<std::string>& lines) override;
  void stop() override;
  void cancel() override;
  void beforeRealTime(const std::function<void()>& hook) override { queue_.beforeThread(hook); }
  void interrupt() override { queue_.interrupt(); }
  void whenInterrupted(const std::function<bool()>& pending,
                       const std::function<void()>& hook) override {
    queue_.whenInterrupted(pending, hook);
  }

  const MusicState& state() const { return state_; }
  const ToneQueue& queue() const { return queue_; }
  // Waits until everything queued has been played.
  void finish() { queue_.waitUntilEmpty(); }

 private:
  std::unique_ptr<SoundSink> sink_;
  std::unique_ptr<ToneClock> clock_;
  // Made after the sink and the clock and gone before them: its thread uses both.
  ToneQueue queue_;
  MusicState state_;
  // The octaves by which the terminal moves the tune being played.
  int tuneMove_ = 0;
};

}  // namespace coursh

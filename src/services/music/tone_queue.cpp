// The play queue and its two consumers. On a virtual clock an entry starts only while the program
// waits on the queue, and the program goes on as soon as what it waits for has come true; so the
// program's thread plays those entries itself, and the order of every push, wait and entry is the
// same on every run. On a real clock the tone thread takes them as their time comes.
#include "services/music/tone_queue.h"

#include <system_error>
#include <utility>

#include "services/base/program_end.h"

namespace coursh {

class ToneQueue::EntryTime : public ToneTime {
 public:
  EntryTime(ToneQueue& queue, std::uint64_t stopsAtStart)
      : queue_(queue), stopsAtStart_(stopsAtStart) {}

  bool wait(int units) override {
    std::unique_lock lock(queue_.mutex_);
    return queue_.clock_.waitOut(lock, queue_.changed_, units, [this] { return cut(); });
  }

  bool stopped() override {
    std::lock_guard lock(queue_.mutex_);
    return cut();
  }

 private:
  bool cut() const { return queue_.stops_ != stopsAtStart_ || queue_.closing_; }

  ToneQueue& queue_;
  std::uint64_t stopsAtStart_;
};

namespace {

// A sink never throws; were one to, the run would end here as it would on the tone thread, and not
// unwind the program with the queue still taken for playing.
void sound(SoundSink& sink, const ToneEntry& entry, ToneTime& time) noexcept {
  sink.play(entry, time);
}

}  // namespace

ToneQueue::ToneQueue(SoundSink& sink, ToneClock& clock) : sink_(sink), clock_(clock) {}

ToneQueue::~ToneQueue() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    entries_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

// The tone thread starts with the first tone: a run without music never has one, and a system
// that will not start it ends the run with "Out of memory" where the music begins, not at once.
void ToneQueue::startThread() {
  if (thread_.joinable()) return;
  if (beforeThread_) std::exchange(beforeThread_, nullptr)();
  try {
    thread_ = std::thread([this] { takeEntries(); });
  } catch (const std::system_error&) {
    raiseError(kOutOfMemory);
  }
}

void ToneQueue::push(const ToneEntry& entry) {
  if (!playsInLine()) startThread();
  std::unique_lock lock(mutex_);
  if (entries_.size() >= kToneQueueSize && !cancelled_) {
    ++roomWaits_;
    waitFor(lock, ProgramWaits::Room);
  }
  if (cancelled_) return;
  entries_.push_back(entry);
  changed_.notify_all();
}

void ToneQueue::waitUntilEmpty() {
  std::unique_lock lock(mutex_);
  // A cancel empties the queue, which ends this wait too.
  if (entries_.empty()) return;
  waitFor(lock, ProgramWaits::Empty);
}

void ToneQueue::waitFor(std::unique_lock<std::mutex>& lock, ProgramWaits what) {
  if (!playsInLine()) {
    for (;;) {
      changed_.wait(lock, [this, what] { return waitIsOver(what) || interrupted_; });
      if (waitIsOver(what)) return;
      interrupted_ = false;
      pauseForInterruption(lock);
    }
  }
  // Every entry played leaves the queue, and a stop or a cancel empties it: this ends.
  while (!waitIsOver(what)) playHead(lock);
}

void ToneQueue::interrupt() {
  {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
  }
  changed_.notify_all();
}

// The sounding entry is cut as a stop cuts it, but stays at the head: nothing of the tune is lost.
void ToneQueue::pauseForInterruption(std::unique_lock<std::mutex>& lock) {
  if (!whenInterrupted_ || (interruptionPending_ && !interruptionPending_())) return;
  paused_ = true;
  ++stops_;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !playing_; });
  lock.unlock();
  whenInterrupted_();
  lock.lock();
  paused_ = false;
  changed_.notify_all();
}

void ToneQueue::stop() {
  std::unique_lock lock(mutex_);
  entries_.clear();
  ++stops_;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !playing_; });
}

void ToneQueue::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  stop();
}

bool ToneQueue::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

std::size_t ToneQueue::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

int ToneQueue::roomWaits() const {
  std::lock_guard lock(mutex_);
  return roomWaits_;
}

bool ToneQueue::waitIsOver(ProgramWaits what) const {
  if (what == ProgramWaits::Room) return entries_.size() < kToneQueueSize;
  return entries_.empty();
}

void ToneQueue::playHead(std::unique_lock<std::mutex>& lock) {
  ToneEntry entry = entries_.front();
  std::uint64_t stopsAtStart = stops_;
  EntryTime time(*this, stopsAtStart);
  playing_ = true;
  lock.unlock();
  sound(sink_, entry, time);
  lock.lock();
  playing_ = false;
  // After a stop the queue was emptied already, and its head is no longer this entry; after a
  // pause it is, and plays again.
  if (stops_ == stopsAtStart && !closing_) entries_.pop_front();
  changed_.notify_all();
}

void ToneQueue::takeEntries() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return closing_ || (!entries_.empty() && !paused_); });
    if (closing_) return;
    playHead(lock);
  }
}

}  // namespace coursh

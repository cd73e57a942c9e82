// Placeholder until this service is built.
#include "services/headless_backend.h"
#include "services/program_end.h"
#include "services/screen.h"

namespace coursh {

// Replays a scripted list of keys in order and draws nothing; once the keys run out, a wait throws
// ProgramEnd while a poll returns an empty key.
HeadlessBackend::HeadlessBackend(std::vector<std::string> keys) : keys_(std::move(keys)) {}
void HeadlessBackend::addKeys(const std::vector<std::string>& keys) {
  // next_ is an index, so it stays valid when the vector reallocates.
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}
void HeadlessBackend::present(const Screen&) {}
std::string HeadlessBackend::waitKey(const Screen&) {
  if (next_ >= keys_.size()) throw ProgramEnd{0, {}};
  ++keysRead_;
  return keys_[next_++];
}
std::string HeadlessBackend::pollKey(const Screen& screen) {
  // Must come before waitKey, which would throw: with two keys both read, next_ is 2.
  if (next_ >= keys_.size()) return {};
  return waitKey(screen);
}
void HeadlessBackend::discardKeys() {}
void HeadlessBackend::bell() { ++bells_; }
void HeadlessBackend::suspend() {}
void HeadlessBackend::resume() {}
void HeadlessBackend::restore(std::string_view) {}

}  // namespace coursh

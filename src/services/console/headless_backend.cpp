// The headless console: keys are handed out in script order, bells are counted, and the end of
// the script ends the program as endProgram does. Nothing is drawn; the screen files are written
// from the model at the end of the run.
#include "services/console/headless_backend.h"

#include <cstdio>

#include "services/base/program_end.h"
#include "services/console/screen.h"

namespace coursh {

HeadlessBackend::HeadlessBackend(std::vector<Key> keys) : keys_(std::move(keys)) {}

void HeadlessBackend::addKeys(const std::vector<Key>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void HeadlessBackend::addScript(std::shared_ptr<KeyScriptSource> script) {
  scripts_.emplace_back(std::move(script));
}

bool HeadlessBackend::nextKey(Key& key) {
  if (next_ < keys_.size()) {
    key = keys_[next_++];
    return true;
  }
  while (!scripts_.empty()) {
    if (scripts_.front().next(key)) return true;
    scripts_.pop_front();
  }
  return false;
}

void HeadlessBackend::present(const Screen&) {}

Key HeadlessBackend::waitKey(const Screen&) {
  Key key;
  if (!nextKey(key)) throw ProgramEnd{0, {}};
  ++keysRead_;
  return key;
}

// A script's next key is only known once read; read ahead it would be typed already, so polling
// hands it out as if typed now.
std::optional<Key> HeadlessBackend::pollKey(const Screen&) {
  Key key;
  if (!nextKey(key)) return std::nullopt;
  ++keysRead_;
  return key;
}

// A scripted key counts as typed only when it is read, so there is never anything to discard.
void HeadlessBackend::discardKeys() {}

void HeadlessBackend::bell() { ++bells_; }

void HeadlessBackend::suspend() {}

void HeadlessBackend::resume() {}

void HeadlessBackend::restore(std::string_view lastWords) {
  if (lastWords.empty()) return;
  std::fprintf(stderr, "%.*s\n", static_cast<int>(lastWords.size()), lastWords.data());
  std::fflush(stderr);
}

}  // namespace coursh

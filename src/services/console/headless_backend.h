// The headless console: keys come from a script, nothing is shown. When the script runs out and
// a key is wanted, the program ends as by endProgram. Every test and benchmark runs on it.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "services/console/console_backend.h"
#include "services/console/key_tokens.h"
#include "services/console/keys.h"

namespace coursh {

class HeadlessBackend : public ConsoleBackend {
 public:
  explicit HeadlessBackend(std::vector<Key> keys = {});

  void addKeys(const std::vector<Key>& keys);
  // A script read a key at a time once the listed keys are used up, after the scripts before it.
  void addScript(std::shared_ptr<KeyScriptSource> script);
  // Of the listed keys; the scripts are not counted ahead.
  std::size_t keysLeft() const { return keys_.size() - next_; }
  int bells() const { return bells_; }
  int keysRead() const { return keysRead_; }

  void present(const Screen& screen) override;
  Key waitKey(const Screen& screen) override;
  std::optional<Key> pollKey(const Screen& screen) override;
  void discardKeys() override;
  void bell() override;
  void suspend() override;
  void resume() override;
  void restore(std::string_view lastWords) override;
  bool interactive() const override { return false; }

 private:
  bool nextKey(Key& key);

  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::deque<KeyScriptReader> scripts_;
  int bells_ = 0;
  int keysRead_ = 0;
};

}  // namespace coursh

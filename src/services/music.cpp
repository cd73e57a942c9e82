// Placeholder until this service is built.
#include "services/music.h"

namespace coursh {

namespace {
class SilentMusic : public Music {
 public:
  void playString(std::string_view) override {}
  void stop() override {}
};
}  // namespace
std::unique_ptr<Music> makeMusic(const std::string&, Trace&, std::string&) {
  return std::make_unique<SilentMusic>();
}
void playMusicString(Music& music, std::string_view text) { music.playString(text); }

}  // namespace coursh

// The checker's Program. Its music is the silent kind; the checker only reads music strings.
#include "check/check_program.h"

#include <stdexcept>

namespace coursh {
namespace {

std::unique_ptr<Music> silentMusic(Trace& trace) {
  std::string error;
  std::unique_ptr<Music> music = makeMusic("none", trace, error);
  if (!music) throw std::runtime_error("no silent music: " + error);
  return music;
}

}  // namespace

CheckProgram::CheckProgram()
    : console_(backend_),
      clock_(ClockReading{}),
      system_(clock_, runner_, trace_, {}, {}),
      music_(silentMusic(trace_)),
      program_{{console_, files_, system_, *music_, trace_}, {}} {}

}  // namespace coursh

// The music string notation: a reader over the bytes of one string that changes MusicState and
// hands each tone and silence on in order. It stops at the first command that breaks the rules,
// after everything before that command has been handed on.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "services/music/tone_entry.h"

namespace coursh {

enum class MusicStyle { Legato, Normal, Staccato };

// The settings that music strings make, kept from one string to the next for the whole run.
struct MusicState {
  int octave = 4;
  int noteLength = 4;
  int tempo = 120;
  MusicStyle style = MusicStyle::Normal;
  bool background = false;
};

using QueueTone = std::function<void(const ToneEntry&)>;

// Reads `text` from left to right; false when a command breaks the rules ("Illegal function
// call" for the caller), true when the whole string was read.
bool interpretMusicString(std::string_view text, MusicState& state, const QueueTone& queue);
// The same; when a command breaks the rules, `refusedAt` is the position (from 0) of its first
// byte, and otherwise the length of the text.
bool interpretMusicString(std::string_view text, MusicState& state, const QueueTone& queue,
                          std::size_t& refusedAt);

// The frequency of a semitone (0 is C, 11 is B) in an octave 0 to 6.
int noteFrequency(int octave, int semitone);

}  // namespace coursh

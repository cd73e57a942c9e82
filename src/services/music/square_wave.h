// The square wave that the WAV file and the sound device share: mono 16-bit samples at 48000 Hz,
// 120 samples to a unit of 1/400 second. Each entry starts its wave on a rising half.
#pragma once

#include <cstddef>
#include <cstdint>

#include "services/music/tone_entry.h"

namespace coursh {

inline constexpr int kSampleRate = 48000;
inline constexpr int kSamplesPerUnit = kSampleRate / kToneUnitsPerSecond;
inline constexpr std::int16_t kSquareAmplitude = 8000;

// Fills `count` samples of the wave of `frequency` Hz (0 is silence), from sample `first` of the
// entry on. The half period is counted from the start of the entry, so long tones do not drift.
inline void squareWave(int frequency, long long first, std::int16_t* samples, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (frequency == 0) {
      samples[i] = 0;
      continue;
    }
    long long half = (first + static_cast<long long>(i)) * 2 * frequency / kSampleRate;
    samples[i] = half % 2 == 0 ? kSquareAmplitude : static_cast<std::int16_t>(-kSquareAmplitude);
  }
}

}  // namespace coursh

// The WAV file of --sound wav:FILE: a quarter A of octave 2 at tempo 120 is a 440 Hz square wave
// for 175/400 s and then 25/400 s of silence, in mono 16-bit PCM at 48000 Hz.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "services/base/trace.h"
#include "services/music/music.h"

namespace coursh {
namespace {

constexpr int kRate = 48000;

std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

class WavFile : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }

  // Plays the string into a fresh file and returns the file's bytes.
  std::string render(std::string_view text) {
    std::string error;
    std::unique_ptr<Music> music = makeMusic("wav:" + path_, trace, error);
    if (!music) ADD_FAILURE() << error;
    if (!music) return {};
    playMusicString(*music, text);
    music.reset();
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Trace trace;
  std::string path_ = (std::filesystem::temp_directory_path() /
                       ("coursh-wav-" + std::to_string(::getpid()) + ".wav"))
                          .string();
};

TEST_F(WavFile, HoldsTheSquareWaveAndThenTheSilence) {
  std::string bytes = render("T120 L4 O2 A");
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(littleEndian(bytes, 20, 2), 1u);  // PCM
  EXPECT_EQ(littleEndian(bytes, 22, 2), 1u);  // mono
  EXPECT_EQ(littleEndian(bytes, 24, 4), static_cast<std::uint32_t>(kRate));
  EXPECT_EQ(littleEndian(bytes, 34, 2), 16u);
  EXPECT_EQ(bytes.substr(36, 4), "data");
  std::uint32_t dataBytes = littleEndian(bytes, 40, 4);
  EXPECT_EQ(littleEndian(bytes, 4, 4), dataBytes + 36);
  ASSERT_EQ(bytes.size(), 44u + dataBytes);

  std::vector<std::int16_t> samples;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    samples.push_back(static_cast<std::int16_t>(littleEndian(bytes, at, 2)));
  }
  constexpr std::size_t kToneSamples = kRate * 175 / 400;
  constexpr std::size_t kSilentSamples = kRate * 25 / 400;
  ASSERT_EQ(samples.size(), kToneSamples + kSilentSamples);

  int crossings = 0;
  for (std::size_t i = 0; i < kToneSamples; ++i) {
    ASSERT_NE(samples[i], 0) << "sample " << i;
    if (i > 0 && (samples[i] > 0) != (samples[i - 1] > 0)) ++crossings;
  }
  // 440 Hz for 0.4375 s changes sign 385 times, give or take the last half period.
  EXPECT_NEAR(crossings, 385, 1);
  for (std::size_t i = kToneSamples; i < samples.size(); ++i)
    ASSERT_EQ(samples[i], 0) << "sample " << i;
}

// The trace of a run tells the tones whatever sink sounds them.
TEST_F(WavFile, TracesEachToneAndRestAsItStarts) {
  trace.keepLines(true);
  render("T120 L4 O2 A P8");
  EXPECT_EQ(trace.lines(), (std::vector<std::string>{"tone 440 175", "rest 25", "rest 100"}));
}

TEST(WavSound, AFileThatCannotBeCreatedIsAnError) {
  Trace trace;
  std::string error;
  EXPECT_EQ(makeMusic("wav:/nonexistent-directory/out.wav", trace, error), nullptr);
  EXPECT_EQ(error, "cannot write the sound file '/nonexistent-directory/out.wav'");
}

}  // namespace
}  // namespace coursh

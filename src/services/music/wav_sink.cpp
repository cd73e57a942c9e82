// The WAV sink, for authors to listen to a music file: every entry becomes square-wave samples
// in a mono 16-bit PCM file. The header is brought up to date after every entry, so the file is
// whole even when the run stops in the middle of the music.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "services/music/sound_sink.h"
#include "services/music/square_wave.h"

namespace coursh {
namespace {

constexpr std::size_t kHeaderSize = 44;
constexpr int kBytesPerSample = 2;
constexpr std::size_t kChunkSamples = 4096;

void putLittleEndian(std::uint8_t* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::array<std::uint8_t, kHeaderSize> wavHeader(std::uint32_t dataBytes) {
  std::array<std::uint8_t, kHeaderSize> header{};
  auto text = [&header](std::size_t at, const char* four) {
    for (std::size_t i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(four[i]);
  };
  text(0, "RIFF");
  putLittleEndian(&header[4], dataBytes + kHeaderSize - 8, 4);
  text(8, "WAVE");
  text(12, "fmt ");
  putLittleEndian(&header[16], 16, 4);  // the size of the format block
  putLittleEndian(&header[20], 1, 2);   // PCM
  putLittleEndian(&header[22], 1, 2);   // mono
  putLittleEndian(&header[24], kSampleRate, 4);
  putLittleEndian(&header[28], kSampleRate * kBytesPerSample, 4);
  putLittleEndian(&header[32], kBytesPerSample, 2);
  putLittleEndian(&header[34], 8 * kBytesPerSample, 2);
  text(36, "data");
  putLittleEndian(&header[40], dataBytes, 4);
  return header;
}

class WavSink : public SoundSink {
 public:
  explicit WavSink(std::FILE* file) : file_(file) { writeHeader(); }
  ~WavSink() override { std::fclose(file_); }
  WavSink(const WavSink&) = delete;
  WavSink& operator=(const WavSink&) = delete;

  void play(const ToneEntry& entry, ToneTime& time) override {
    long long total = static_cast<long long>(entry.units) * kSamplesPerUnit;
    std::array<std::int16_t, kChunkSamples> chunk{};
    std::array<std::uint8_t, kChunkSamples * kBytesPerSample> bytes{};
    for (long long done = 0; done < total && writable_;) {
      std::size_t count =
          static_cast<std::size_t>(std::min<long long>(total - done, kChunkSamples));
      squareWave(entry.frequency, done, chunk.data(), count);
      for (std::size_t i = 0; i < count; ++i) {
        putLittleEndian(&bytes[i * kBytesPerSample], static_cast<std::uint16_t>(chunk[i]),
                        kBytesPerSample);
      }
      std::size_t size = count * kBytesPerSample;
      writable_ = std::fwrite(bytes.data(), 1, size, file_) == size;
      dataBytes_ += static_cast<std::uint32_t>(size);
      done += static_cast<long long>(count);
    }
    writeHeader();
    time.wait(entry.units);
  }

 private:
  void writeHeader() {
    if (!writable_) return;
    std::array<std::uint8_t, kHeaderSize> header = wavHeader(dataBytes_);
    long end = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    writable_ = std::fwrite(header.data(), 1, header.size(), file_) == header.size();
    if (end > 0) std::fseek(file_, end, SEEK_SET);
    std::fflush(file_);
  }

  std::FILE* file_;
  std::uint32_t dataBytes_ = 0;
  // A disk that fills up ends the file where it is; the music keeps its time all the same.
  bool writable_ = true;
};

}  // namespace

std::unique_ptr<SoundSink> openWavSink(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return nullptr;
  return std::make_unique<WavSink>(file);
}

}  // namespace coursh

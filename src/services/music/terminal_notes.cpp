// The octave move of a tune for a terminal's Play Sound control, as the terminal sink plays it
// and as the course checker reports it: one rule for both.
#include "services/music/terminal_notes.h"

#include <cstdlib>

namespace coursh {
namespace {

constexpr int kSemitones = 12;
constexpr int kHighestNote = 84;
// Far enough to bring N1 up to the range and N84 down to it.
constexpr int kFarthestMove = 6;

bool inTerminalRange(int note) {
  return note >= kTerminalLowestNote && note <= kTerminalHighestNote;
}

// A move that puts more tones in range wins; then the smaller; then the lower.
bool betterMove(int move, int count, int best, int bestCount) {
  if (count != bestCount) return count > bestCount;
  if (std::abs(move) != std::abs(best)) return std::abs(move) < std::abs(best);
  return move < best;
}

}  // namespace

int noteNumberOf(int frequency) {
  if (frequency <= 0) return 0;
  for (int note = 1; note <= kHighestNote; ++note) {
    if (noteFrequency((note - 1) / kSemitones, (note - 1) % kSemitones) == frequency) return note;
  }
  return 0;
}

std::vector<std::vector<int>> tuneNotes(const std::vector<std::string>& lines, MusicState state) {
  std::vector<std::vector<int>> notes(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<int>& line = notes[i];
    const QueueTone collect = [&line](const ToneEntry& entry) {
      if (entry.frequency != 0) line.push_back(noteNumberOf(entry.frequency));
    };
    if (!interpretMusicString(lines[i], state, collect)) break;
  }
  return notes;
}

int tuneOctaveMove(const std::vector<std::vector<int>>& notes) {
  int best = 0;
  int bestCount = -1;
  for (int move = -kFarthestMove; move <= kFarthestMove; ++move) {
    int count = 0;
    for (const std::vector<int>& line : notes) {
      for (int note : line) count += inTerminalRange(note + kSemitones * move) ? 1 : 0;
    }
    if (betterMove(move, count, best, bestCount)) {
      best = move;
      bestCount = count;
    }
  }
  return best;
}

int terminalNote(int note, int move) {
  int moved = note + kSemitones * move;
  while (moved < kTerminalLowestNote) moved += kSemitones;
  while (moved > kTerminalHighestNote) moved -= kSemitones;
  return moved - kTerminalLowestNote + 1;
}

int notesMovedApart(const std::vector<int>& notes, int move) {
  int apart = 0;
  for (int note : notes) apart += inTerminalRange(note + kSemitones * move) ? 0 : 1;
  return apart;
}

}  // namespace coursh

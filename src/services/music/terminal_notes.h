// Where a terminal plays the notes of a tune. A terminal's Play Sound control has 25 notes, from C
// of octave 3 (its note 1, 523 Hz) to C of octave 5 (its note 25, 2093 Hz); the notation has 84.
// A tune is moved into that range by whole octaves, the same move for all of it where it fits, so
// its melody is kept; a note that still falls outside is moved on its own, by the fewest octaves.
#pragma once

#include <string>
#include <vector>

#include "services/music/music_string.h"

namespace coursh {

// The notation's note numbers (N1 to N84) that a terminal plays as its notes 1 and 25.
inline constexpr int kTerminalLowestNote = 37;
inline constexpr int kTerminalHighestNote = 61;

// The note number (1 to 84) whose frequency this is; 0 for a silence or a frequency no note has.
int noteNumberOf(int frequency);

// The note numbers of the tones that `lines` queue, line by line, played in order from `state`
// on. A line refused part way holds the notes before the command that breaks the rules, and the
// lines after it (never played: the program stops there) hold none.
std::vector<std::vector<int>> tuneNotes(const std::vector<std::string>& lines, MusicState state);

// The whole octaves by which a terminal moves this tune: the move that puts the most of its
// tones in the terminal's range; of moves that put as many, the smallest, and of two as small,
// the lower (gentler on the ear). 0 for a tune without tones.
int tuneOctaveMove(const std::vector<std::vector<int>>& notes);

// The terminal's note (1 to 25) for `note` (1 to 84) of a tune moved by `move` octaves.
int terminalNote(int note, int move);

// How many of `notes` a terminal plays in another octave than the tune's move puts them.
int notesMovedApart(const std::vector<int>& notes, int move);

}  // namespace coursh

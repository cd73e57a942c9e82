// The sequence file as the sequence runner reads it (course/sequence_reader.h holds the
// reading): up to 64 lines, one step each.
#pragma once

#include "course/sequence_reader.h"

namespace coursh {

struct Program;

// Reads `sequenceFile` into `sequence`.
void loadSequenceFile(Program& program, Sequence& sequence);

}  // namespace coursh

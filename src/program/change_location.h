// The two location operations: the start location kept for the quit screen, and the change to
// the drive and directory that a subject or an Action asked for.
#pragma once

namespace coursh {

struct Program;

// Keeps the current drive and the whole current directory as the start location.
void saveStartLocation(Program& program);
// Carries out a waiting targetDrive and then targetDirectory, and clears them.
void changeLocation(Program& program);

}  // namespace coursh

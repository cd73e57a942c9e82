// The system side of a run's journal: a file of the learner's own in their open journal folder,
// held under its lock for as long as its run lives, so that another run can tell a journal left
// by a killed run (its lock free) from one in use, and never takes the journal of a run that
// still lives.
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/files/directory_way.h"

namespace coursh {

// Makes the journal `name` in `folder`, holding `opening` (the record that names its log), and
// locks it; the descriptor, or -1. It is made under another name (".new-" before its own, then
// six characters after it) and locked before it takes `name`, so no other run ever finds it
// unlocked or without its opening record.
int createJournal(const OpenDirectory& folder, const std::string& name, std::string_view opening);

// Opens the learner's kept journal `name` in `folder` (made empty the first time) and locks it
// without waiting; -1 when another run holds it or it is not the learner's own.
int openKeptJournal(const OpenDirectory& folder, const std::string& name);

// Puts `opening` in place of the journal's first `openingNow` bytes, and nothing after it. What
// followed is cut away first, so a kill in between leaves the old opening alone or the new one,
// or the new with the end of the old after it, which no record reads as its own.
bool rewriteJournalOpening(int fd, off_t openingNow, std::string_view opening);

// Takes the journal `name` in `folder` that its run has left: opened and locked without waiting,
// when it is the learner's own and still there; -1 when its run still holds it or it is not to
// be used.
int takeJournal(const OpenDirectory& folder, const std::string& name);

// Removes the journal `name` from `folder`.
void removeJournal(const OpenDirectory& folder, const std::string& name);

// Appends `bytes` whole: when they do not all go in, the journal is cut back to where they began,
// so it never ends in a torn record of this run's; false then.
bool appendJournal(int fd, std::string_view bytes);

// Appends `bytes` as appendJournal does and waits until they are on the disk; false when either
// fails.
bool appendJournalDurably(int fd, std::string_view bytes);

// Cuts the journal back to its first `size` bytes; false when it could not be done.
bool cutJournal(int fd, off_t size);

// The whole journal; nothing when it cannot be read.
std::optional<std::string> readJournal(int fd);

// The journal's size in bytes; -1 when it cannot be had.
off_t journalSize(int fd);

// The names in `folder` that begin with one of `prefixes`, in their order: one reading of the
// folder for all of them.
std::vector<std::string> journalNames(const OpenDirectory& folder,
                                      std::initializer_list<std::string_view> prefixes);

}  // namespace coursh

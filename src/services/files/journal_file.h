// The system side of a run's journal: a file of the learner's own, held under its lock for as
// long as its run lives, so that another run can tell a journal left by a killed run (its lock
// free) from one in use, and never takes the journal of a run that still lives.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace coursh {

// Makes the journal at `path`, new and empty, and locks it; the descriptor, or -1. It is made
// under another name (".new-" before its own, then six characters after it) and locked before
// it takes `path`, so no other run ever finds it unlocked.
int createJournal(const std::string& path);

// Takes the journal at `path` that its run has left: opened and locked without waiting, when it
// is the learner's own and still there; -1 when its run still holds it or it is not to be used.
int takeJournal(const std::string& path);

// Appends `bytes`; false when they did not all go in.
bool appendJournal(int fd, std::string_view bytes);

// Empties the journal; false when it could not be done.
bool emptyJournal(int fd);

// The whole journal; nothing when it cannot be read.
std::optional<std::string> readJournal(int fd);

// True when the journal holds nothing.
bool isJournalEmpty(int fd);

// The names in `directory` that begin with one of `prefixes`, in their order: one reading of
// the directory for all of them.
std::vector<std::string> journalNames(const std::string& directory,
                                      std::initializer_list<std::string_view> prefixes);

}  // namespace coursh

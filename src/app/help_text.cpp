// The two help texts. The short one is for the learner who typed `coursh --help` at a prompt; the
// long one is the reference an author or a teacher reads, in the order of the man page.
#include "app/help_text.h"

namespace coursh {

// Two views of text built into the program: nothing is allocated, neither call can fail, and a
// view stays valid until the program ends. runWithoutCourse asks for one of them once the command
// line has parsed without error, before a clock, console or trace file is set up. The long form
// goes first, so --help together with --help-all prints the long text, and both go before
// --version. print then sends exactly the view's bytes to standard output and adds no line end, so
// each text has to bring its own last one.
std::string_view helpText() {
  // The raw literal is printed as it stands: a note or an indent put between its lines would reach
  // the learner. Text begins right behind the opening parenthesis, so there is no blank first row,
  // and the closing one has a row of its own, which gives the last line its line end. The text
  // fills 21 of the 22 lines the header allows, so one more fits; a line wider than 80 columns
  // would wrap and cost a row too. Status 2 is what usageError returns, 1 what a terminal that
  // cannot be opened gives.
  return R"(usage: coursh [options] [SUBJECT]

Runs the course whose settings are in SUBJECT (SUBJECT.DAT when none is given)
in the terminal, in 80 columns by 25 rows.

  --resume           start at the menu you last saw in this course
  --plain            plain lines of text, for a screen reader or braille display
  --log-dir DIR      write USER.DAT and U-NOTES.DAT in DIR (also COURSH_LOG_DIR)
  --secure           no command interpreter: F9 rings the bell (COURSH_SECURE)
  --sound auto|alsa|terminal|wav:FILE|none
                     where the music goes (terminal: your terminal plays it)
  -h, --help         this help (--help-all: the author's and teacher's options)
  -V, --version      the version

Keys: A to P choose a menu entry, Esc goes back, ? tells about the program,
F8 writes a note, F9 opens the command interpreter, F10 quits. In a text PgDn,
PgUp, Up, Down, Home and End move, and Right shows its jump words. A window
smaller than 80x25 shows a notice until it is larger; F10 leaves there too.

Status 0 at a normal end, 1 after a fatal error, 2 for a usage error.
More in man coursh, and for the files of a course in man 5 coursh.
)";
}

// Repeats the learner's options of helpText in longer words, so a change to an option, its
// environment name or a status has to be made in both. The words must also agree with the code
// that acts on them: in runOptions --log-dir wins over COURSH_LOG_DIR, and any non-empty
// COURSH_SECURE, even 0, turns the secure mode on; in soundChoice COURSH_SOUND counts only when
// --sound was not given. The limit of 22 lines does not hold here.
std::string_view helpAllText() {
  // A double quote is plain text in this literal, as in the JSON sample, but a closing parenthesis
  // directly followed by one would end it early. The %u stays as typed because print uses fwrite;
  // in a printf format it would ask for an argument. The attribute sum fits two hex digits:
  // foreground 14 on background 1 gives 16 + 14 = 30, hex 1E, and with blink 158, hex 9E. The 128
  // of the last lines is kSignalStatusBase: signal 15 in an otherwise normal run gives 143.
  return R"(usage: coursh [options] [SUBJECT]
       coursh --check [SUBJECT...]
       coursh --report [LOG|DIR...] [--format FORMAT] [--course SUBJECT]
       coursh --book SUBJECT --output DIR

Runs the subject whose settings are in SUBJECT (SUBJECT.DAT when none is given)
on the terminal, in 80 columns by 25 rows. The subject's directory becomes the
working directory.

The learner's options:
  --resume               start at the menu last seen in this subject
  --plain                for screen readers and braille displays: no colours
                         and no cursor moves, only the rows that changed, as
                         plain lines of text, before each key
  --log-dir DIR          write USER.DAT and U-NOTES.DAT in DIR, made when
                         missing (also COURSH_LOG_DIR; %u is the login name);
                         without it the logs go in the subject's directory, or
                         in ~/.local/state/coursh/ when that is read-only
  --secure               no interactive command interpreter: F9 and shell
                         entries only sound the bell, Ctrl-Z does not suspend
                         (also COURSH_SECURE)
  --sound auto|alsa|terminal|wav:FILE|none
                         where tones go; auto is ALSA when a sound device
                         opens, else none; terminal has the learner's own
                         terminal play them (DECPS, C5 to C7); also
                         COURSH_SOUND
  -h, --help             the learner's options and keys, on one screen
  --help-all             this help
  -V, --version          show the version and end
  --                     end of the options: every word after it is passed on

The author's options:
  --check [SUBJECT...]   check each subject without a terminal: a line
                         FILE:LINE: error: MESSAGE or FILE:LINE: warning:
                         MESSAGE for each fault, then a summary; status 0
                         without errors, 1 with errors, 2 when a subject file
                         cannot be read
  --keys SPEC            run without a terminal, the keys taken from SPEC (see
                         below); the run ends when the keys are used up
  --keys-file FILE       the same, the key tokens read from FILE
  --screen FILE          headless: write the last screen to FILE as UTF-8 text
                         ("-" is standard output)
  --attrs FILE           headless: write the colours of the last screen to
                         FILE, 25 lines of 80 hex attributes (blink*128 +
                         background*16 + foreground)
  --trace FILE           write one line per event: beep, tone, rest, run, cd,
                         drive, end, fatal
  --clock "YYYY-MM-DD HH:MM:SS"
                         headless: the date and time stand still there for the
                         whole run
  --book SUBJECT         write the course book into the directory --output
                         names: a page for every file the learner can reach
                         (each text page as the learner sees it), a map of the
                         course drawn by Graphviz (dot) and what --check
                         reports on each page; a course with errors still gets
                         its book
  --output DIR           where --book writes its pages, made when missing

The teacher's options:
  --report [LOG|DIR...]  one report of the logs (USER.DAT when none is named),
                         and of every USER.DAT and U-NOTES.DAT in each DIR,
                         each named with the login name of its owner: for each
                         run of an activity log its start, the files opened
                         with their times, the answers selected, the visits to
                         the command interpreter and external programs, and its
                         end; for a notes log each note with its screen, file,
                         time and typed lines; status 1 when a log cannot be
                         read (the others are still reported); a run mixed
                         with another open at the same time is flagged
  --format text|csv|json|html
                         the form of the report: text to read; csv, one row per
                         record under one fixed header, log,owner,run,line,
                         record,date,time,iso_time,kind,file,extra,detail;
                         json, one document {"logs": [...]}; html, one page
                         with charts and the tables
  --course SUBJECT       with --report: the gradebook, each learner's answers
                         against the course's answer key and the files opened
                         of the course's total
  --table NAME           the gradebook's CSV table: learners (the default),
                         answers, questions, files or grades, each under a
                         fixed header
  --roster GROUP         with --course: every member of the group is listed,
                         "not started" when no log of theirs is read

Keys on the screens:
  A to P                 choose a menu entry (A to O in a jump-word box or on a
                         question)
  Esc                    leave a text, a jump-word box or an answer; on a menu,
                         back to the previous menu
  ?                      on a menu: about the program
  F1 to F4               what the subject binds to them
  F8                     write notes about the screen into U-NOTES.DAT (11
                         lines)
  F9                     the command interpreter; leave it with its exit
                         command
  F10                    quit; also at the notice of a window smaller than
                         80x25
  Up Down PgUp PgDn Home End
                         move through a text (Enter turns the page too)
  Right                  in a text: its jump words, which lead to related
                         material

Key tokens for --keys and --keys-file, separated by commas or new lines:
  a single character (a, B, ?)  comma  space  Enter  Esc  Tab  Backspace
  Up  Down  Left  Right  Home  End  PgUp  PgDn  Ins  Del  F1 to F12
  Shift-, Ctrl- or Alt- before a function key (Shift-F1, Ctrl-F12)
  Ctrl-Left  Ctrl-Right  Ctrl-Home  Ctrl-End  Ctrl-PgUp  Ctrl-PgDn
  Ctrl-A to Ctrl-Z  Alt-A to Alt-Z  Alt-0 to Alt-9  Shift-Tab
  text:WORDS             each character of WORDS as a key
  TOKEN*N                the token N times (Down*3)

A run ends with status 0 at a normal end, 1 after a fatal error (one line on
standard error names what failed), 2 for a usage error, and 128 and the number
of a signal that ended it.
)";
}

}  // namespace coursh

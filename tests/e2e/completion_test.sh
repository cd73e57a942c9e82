#!/usr/bin/env bash
# Bash completion in a real interactive bash with bash-completion loaded: `coursh --for` Tab gives
# `--format ` (the blank after it too), `--format c` Tab gives `csv`, `--sound w` Tab gives `wav:`
# and no blank, and a subject file is offered after the options, a text file not.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

loader=/usr/share/bash-completion/bash_completion
[ -r "$loader" ] || e2e_skip "bash-completion is not installed ($loader)"
completion=$(cd "$(dirname "$0")/../../packaging/bash-completion" && pwd)/coursh
mkdir -p "$E2E_DIR/bin" "$E2E_DIR/course"
ln -s "$E2E_COURSH" "$E2E_DIR/bin/coursh"
: >"$E2E_DIR/course/sky.dat"
: >"$E2E_DIR/course/notes.txt"

e2e_start "$E2E_DIR/course"
e2e_text "source '$loader'; source '$completion'; PATH='$E2E_DIR/bin':\$PATH; clear"
e2e_keys Enter
e2e_wait_gone "source"

# Types TEXT and Tab, then checks the prompt's line; C-u clears it for the next.
complete_to() {
  local text=$1 expected=$2
  e2e_text "$text"
  e2e_keys Tab
  local deadline=$((SECONDS + E2E_TIMEOUT))
  # The pane shows no trailing blank; what follows the word shows it.
  until [ "$(e2e_screen | grep '^e2e\$' | tail -1)" = "e2e\$ ${expected% }" ]; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "\"$text\" Tab did not complete to \"$expected\""
    sleep "$E2E_POLL"
  done
  e2e_keys C-u
}

# Waits until the pane shows the prompt's line LINE, else fails with WHY; C-u clears it.
expect_line() {
  local line=$1 why=$2 deadline=$((SECONDS + E2E_TIMEOUT))
  until e2e_screen | grep -qxF -- "e2e\$ $line"; do
    [ "$SECONDS" -lt "$deadline" ] || e2e_fail "$why"
    sleep "$E2E_POLL"
  done
  e2e_keys C-u
}

complete_to "coursh --for" "coursh --format "
# The blank after --format is there: c and Tab complete its value, not a word --formatc.
e2e_text "coursh --for"
e2e_keys Tab
e2e_text "c"
e2e_keys Tab
expect_line "coursh --format csv" "\"--format c\" Tab did not complete to csv"
complete_to "coursh --format=j" "coursh --format=json "
# wav: takes its file right after it, with no blank between.
e2e_text "coursh --sound w"
e2e_keys Tab
e2e_text "tune.wav"
expect_line "coursh --sound wav:tune.wav" "\"--sound w\" Tab did not complete to wav:"
complete_to "coursh --res" "coursh --resume "
complete_to "coursh --resume " "coursh --resume sky.dat "
echo "PASS"

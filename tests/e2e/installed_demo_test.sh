#!/usr/bin/env bash
# The demo installed where a learner may not write, run by an unprivileged learner in a real
# terminal: it opens with no failure, the learner reads a text, answers the quiz and quits, and
# both logs are in the learner's own state directory with the bytes the course's directory would
# have held (a headless run of the same keys, dates and times aside: only headless runs can stand
# the clock still). The install is staged as `cmake --install` lays it out: bin/ and
# share/coursh/demo, owned by root or made read-only.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

demo_source=$(cd "$(dirname "$0")/../../examples/demo" && pwd)
stage=$E2E_DIR/stage
demo=$stage/share/coursh/demo
learner_home=$E2E_DIR/learner
install -d -m 755 "$stage/bin" "$demo" "$learner_home"
install -m 755 "$E2E_COURSH" "$stage/bin/coursh"
for file in "$demo_source"/*; do
  case $(basename "$file") in USER.DAT | U-NOTES.DAT) continue ;; esac
  if [ -x "$file" ]; then mode=755; else mode=644; fi
  install -m "$mode" "$file" "$demo/"
done

# As root the learner is the user nobody, for whom the root-owned install is read-only; anyone
# else runs as themselves on an install they have made read-only.
learner_prefix=""
if [ "$(id -u)" = 0 ]; then
  command -v setpriv >/dev/null || e2e_skip "root cannot become a learner here (no setpriv)"
  learner_prefix="setpriv --reuid=65534 --regid=65534 --clear-groups"
  # A container's root may lack CAP_SETUID or CAP_CHOWN; a user namespace may not map nobody.
  $learner_prefix true 2>"$E2E_DIR/refused" ||
    e2e_skip "root cannot become the user nobody here: $(cat "$E2E_DIR/refused")"
  chmod 755 "$E2E_DIR"
  chown 65534:65534 "$learner_home" 2>"$E2E_DIR/refused" ||
    e2e_skip "root cannot give the learner a home here: $(cat "$E2E_DIR/refused")"
else
  chmod -R a-w "$stage"
  trap 'chmod -R u+w "$stage"; e2e_cleanup' EXIT
fi
cat >"$E2E_DIR/learner.sh" <<END
#!/bin/sh
exec $learner_prefix env HOME='$learner_home' '$stage/bin/coursh' "\$@"
END
chmod 755 "$E2E_DIR/learner.sh"

e2e_start
E2E_COURSH=$E2E_DIR/learner.sh
e2e_coursh "$E2E_DIR" "$demo/subject.dat"
e2e_wait_for "THE NIGHT SKY - a short course"
e2e_keys a
e2e_wait_for "WELCOME TO THE NIGHT SKY"
e2e_keys Escape
e2e_wait_for " A - Welcome: how this course works"
e2e_keys d
e2e_wait_for "QUIZ: WHY DOES THE MOON HAVE PHASES?"
e2e_keys a
e2e_wait_for "A - NOT QUITE."
e2e_keys x
e2e_wait_for " A - Welcome: how this course works"
e2e_keys F10
e2e_wait_for "YOU HAVE SELECTED 'QUIT THIS PROGRAM'"
e2e_keys y
e2e_expect_exit 0

[ ! -e "$demo/USER.DAT" ] && [ ! -e "$demo/U-NOTES.DAT" ] || e2e_fail "logs in the installed demo"
own=$(find "$learner_home/.local/state/coursh" -mindepth 1 -maxdepth 1 -type d -name 'demo-*')
[ "$(echo "$own" | wc -w)" = 1 ] || e2e_fail "no state directory of the demo: '$own'"
[[ $(basename "$own") =~ ^demo-[0-9a-f]{8}$ ]] || e2e_fail "state directory named $(basename "$own")"

# The same walk headless, its logs where the course's directory would have kept them.
mkdir -p "$E2E_DIR/headless"
(cd "$E2E_DIR" && XDG_STATE_HOME=$E2E_DIR/headless-state "$stage/bin/coursh" \
  --log-dir "$E2E_DIR/headless" --keys "a,Esc,d,a,x,F10,y" --clock "2025-01-02 20:15:00" \
  "$demo/subject.dat" >/dev/null 2>&1) || e2e_fail "the headless walk failed"
undated() { sed -E 's/[0-9]{2}-[0-9]{2}-[0-9]{4}/MM-DD-YYYY/g; s/[0-9]{2}:[0-9]{2}:[0-9]{2}/HH:MM:SS/g' "$1"; }
for log in USER.DAT U-NOTES.DAT; do
  [ -s "$own/$log" ] || e2e_fail "$log is not in the learner's state directory"
  diff <(undated "$E2E_DIR/headless/$log") <(undated "$own/$log") ||
    e2e_fail "$log differs from what the course's directory would have held"
done
grep -q "ANSWER SELECTED = A" "$own/USER.DAT" || e2e_fail "no answer record"

echo "PASS"

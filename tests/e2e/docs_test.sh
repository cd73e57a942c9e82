#!/usr/bin/env bash
# The documentation keeps up with the program: every option that `coursh --help-all` lists is in
# the man page and in the README, `--help` fits one screen, `--version` prints the version, and
# both man pages (as the build makes them from doc/*.in) render without a warning from groff or
# man and give lexgrog their NAME line, with no placeholder left in them.
set -uo pipefail

coursh=${1:?usage: docs_test.sh PATH-TO-COURSH}
root=$(cd "$(dirname "$0")/../.." && pwd)
manpage=$(dirname "$coursh")/man/coursh.1
pages=("$manpage" "$(dirname "$coursh")/man/coursh.5")
readme=$root/README.md
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

options=$("$coursh" --help-all | grep -oE '^  (-[a-zA-Z], )?--[a-z-]*' | sed 's/^  //; s/^-., //')
[ -n "$options" ] || fail "coursh --help-all lists no options"
lines=$("$coursh" --help | wc -l)
[ "$lines" -le 22 ] || fail "coursh --help is $lines lines long"
[ "$("$coursh" -h)" = "$("$coursh" --help)" ] || fail "-h is not --help"
[ "$("$coursh" -V)" = "$("$coursh" --version)" ] || fail "-V is not --version"
for option in $options; do
  # The man page writes each hyphen as \-.
  grep -qF -- "${option//-/\\-}" "$manpage" || fail "$option is not in the man page"
  grep -qF -- "\`$option" "$readme" || fail "$option is not in README.md"
done

version=$("$coursh" --version)
[[ $version =~ ^coursh\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "coursh --version printed '$version'"
grep -qF "\"${version}\"" "$manpage" || fail "the man page does not name $version"

for page in "${pages[@]}"; do
  [ -f "$page" ] || { fail "the build made no $page"; continue; }
  grep -q '@[A-Z_]*@' "$page" && fail "$page keeps a placeholder: $(grep -o '@[A-Z_]*@' "$page" | head -1)"
  if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -ww -man -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$page renders with warnings: $warnings"
  else
    echo "groff is not installed: the rendering of $page is not checked"
  fi
  if command -v man >/dev/null 2>&1; then
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
  fi
  if command -v lexgrog >/dev/null 2>&1; then
    whatis=$(lexgrog "$page" 2>&1) || fail "lexgrog cannot read $page: $whatis"
    [[ $whatis == *'"coursh - '* ]] || fail "lexgrog finds no NAME line in $page: $whatis"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "every option of --help is documented"

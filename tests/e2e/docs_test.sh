#!/usr/bin/env bash
# The documentation keeps up with the program: every option that `coursh --help-all` lists is in
# the man page and in the README, `--help` fits one screen, `--version` prints the version, and
# the man page renders without a warning.
set -uo pipefail

coursh=${1:?usage: docs_test.sh PATH-TO-COURSH}
root=$(cd "$(dirname "$0")/../.." && pwd)
manpage=$root/doc/coursh.1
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
  grep -qF -- "${option//-/\\-}" "$manpage" || fail "$option is not in doc/coursh.1"
  grep -qF -- "\`$option" "$readme" || fail "$option is not in README.md"
done

version=$("$coursh" --version)
[[ $version =~ ^coursh\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "coursh --version printed '$version'"
grep -qF "\"${version}\"" "$manpage" || fail "the man page does not name $version"

if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -ww -man -z "$manpage" 2>&1)
  [ -z "$warnings" ] || fail "the man page renders with warnings: $warnings"
else
  echo "groff is not installed: the rendering of the man page is not checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "every option of --help is documented"

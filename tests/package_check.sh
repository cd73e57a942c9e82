#!/usr/bin/env bash
# The package an administrator installs. `make deb`, then the package unpacked with dpkg-deb -x
# into a scratch root: its binary runs its own demo headless from there and keeps the logs in the
# course's directory (writable here); the control file has dependencies; lintian finds no error
# (skipped without lintian); its man pages name the paths the package installs (every path of
# EXAMPLES is there), and man and lexgrog read them without a warning. Then `make install
# DESTDIR=...` and `cmake --install` of the same build give the same tree, and an install under
# /usr/local names /usr/local. Run from .ci/run; it builds in build-deb and build-release.
set -uo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The packaged coursh keeps its state here, never in the tester's home.
export XDG_STATE_HOME=$work/state
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

make deb || { echo "FAIL: make deb"; exit 1; }
deb=$(ls coursh_*.deb)
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }

# The control file, and the changelog that goes with it.
[ -n "$(dpkg-deb -f "$deb" Depends)" ] || fail "the package has no Depends"
[ "$(dpkg-deb -f "$deb" Recommends)" = libasound2 ] || fail "the package does not recommend libasound2"
version=$(dpkg-deb -f "$deb" Version)
changelog=$(zcat "$root/usr/share/doc/coursh/changelog.gz" | dpkg-parsechangelog -l - -S Version)
[ "$changelog" = "$version" ] || fail "the changelog's last entry is $changelog, the package $version"
readelf -S "$root/usr/bin/coursh" | grep -q '\.symtab' && fail "the binary is not stripped"
# gzip -n: no flags in the header, so no file name, and no time stamp (bytes 4 to 7).
header=$(od -An -tx1 -N8 "$root/usr/share/man/man1/coursh.1.gz" | tr -d ' \n')
[ "${header:6:2}" = 00 ] || fail "the man page keeps its file name"
[ "${header:8:8}" = 00000000 ] || fail "the man page keeps a time stamp"

# The paths that a man page's EXAMPLES name, each a word that begins with "/".
example_paths() {
  zcat "$1" | sed -n '/^\.SH EXAMPLES/,/^\.SH /p' | grep -oE '(^| )/[^ ]+' | tr -d ' ' | sort -u
}
# Each path the man pages under ROOT name in EXAMPLES is there under ROOT; man and lexgrog take
# both pages without a word.
check_man_pages() {
  local root=$1 prefix=$2 page paths path warnings
  paths=$(example_paths "$root$prefix/share/man/man1/coursh.1.gz")
  [ -n "$paths" ] || fail "the man page under $prefix names no path in EXAMPLES"
  for path in $paths; do
    [[ $path == "$prefix"/* ]] || fail "the man page under $prefix names $path"
    [ -e "$root$path" ] || fail "the man page under $prefix names $path, which is not installed"
  done
  for page in "$root$prefix/share/man/man1/coursh.1.gz" "$root$prefix/share/man/man5/coursh.5.gz"; do
    [ -f "$page" ] || { fail "no $page"; continue; }
    warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
    lexgrog "$page" >/dev/null 2>&1 || fail "lexgrog cannot read $page"
    zcat "$page" | grep -q '@[A-Z_]*@' && fail "$page keeps a placeholder"
  done
}
check_man_pages "$root" /usr

# The packaged binary on the packaged demo: a text, the quiz answered, the about screen, quit.
demo=$root/usr/share/coursh/demo
status=0
(cd "$work" && "$root/usr/bin/coursh" --keys 'a,Esc,d,b,x,?' --screen "$work/about" \
  --clock "2025-01-02 20:15:00" "$demo/subject.dat" >"$work/out" 2>&1) || status=$?
[ "$status" = 0 ] || { fail "the packaged coursh ended with status $status"; cat "$work/out"; }
grep -qF "man coursh, and README.md in share/doc/coursh" "$work/about" ||
  fail "the about screen of the installed coursh does not name the installed README"
[ -f "$root/usr/share/doc/coursh/README.md" ] || fail "the README the about screen names is not there"
grep -qF "phases.qam    ANSWER SELECTED = B" "$demo/USER.DAT" 2>/dev/null ||
  fail "the activity log of the run is not in the course's directory"
grep -qF "NEW START OF APPLICATION" "$demo/U-NOTES.DAT" 2>/dev/null ||
  fail "the notes log of the run is not in the course's directory"
# --check runs in coursh-tools, which the packaged coursh finds under libexec.
"$root/usr/bin/coursh" --check "$demo/subject.dat" >"$work/check" 2>&1 ||
  { fail "the packaged coursh --check failed"; cat "$work/check"; }
grep -q " files checked, 0 errors" "$work/check" || fail "the packaged --check printed no summary"

# classroom-setup finds the packaged coursh and demo from where it lies; --dry-run changes nothing.
setup=$root/usr/share/coursh/classroom/classroom-setup
if [ -x "$setup" ]; then
  "$setup" --dry-run --no-wetty --class-dir "$work/class" --sshd-dir "$work/sshd" >"$work/setup" 2>&1 ||
    { fail "the packaged classroom-setup --dry-run failed"; cat "$work/setup"; }
  grep -qF "ForceCommand exec $root/usr/bin/coursh --secure" "$work/setup" ||
    fail "the packaged classroom-setup --dry-run would not run the packaged coursh"
  [ -e "$work/class" ] && fail "classroom-setup --dry-run made the class directory"
else
  fail "the package has no executable share/coursh/classroom/classroom-setup"
fi

if command -v lintian >/dev/null 2>&1; then
  # As make deb does: root allows itself, so that lintian's warning about root does not show.
  allow_root=()
  [ "$(id -u)" != 0 ] || allow_root=(--allow-root)
  lintian "${allow_root[@]}" --fail-on error "$deb" || fail "lintian reports an error"
else
  echo "lintian is not installed: the package is not checked with it"
fi

# Two ways to install one build: the same files with the same modes and bytes.
make install DESTDIR="$work/staged" PREFIX=/usr >"$work/install.log" 2>&1 ||
  { fail "make install"; tail -20 "$work/install.log"; }
DESTDIR="$work/prefix" cmake --install build-release --prefix /usr >/dev/null || fail "cmake --install"
listing() { (cd "$1" && find . -printf '%p %y %m\n' | sort); }
diff <(listing "$work/staged") <(listing "$work/prefix") || fail "the two trees hold other files"
diff -r "$work/staged" "$work/prefix" >/dev/null || fail "the two trees differ in their bytes"
for path in bin/coursh libexec/coursh/coursh-tools share/man/man1/coursh.1.gz \
  share/man/man5/coursh.5.gz share/coursh/demo/subject.dat \
  share/doc/coursh/README.md share/doc/coursh/LICENSE share/bash-completion/completions/coursh \
  share/coursh/classroom/coursh-class.conf.in share/coursh/classroom/wetty/package-lock.json; do
  [ -f "$work/staged/usr/$path" ] || fail "make install put no $path in place"
done
[ -e "$work/staged/usr/share/doc/coursh/copyright" ] && fail "make install put the package's copyright file in place"
check_man_pages "$work/staged" /usr
# The same build installed under /usr/local: its pages name /usr/local.
make install DESTDIR="$work/local" PREFIX=/usr/local >"$work/install.log" 2>&1 ||
  { fail "make install PREFIX=/usr/local"; tail -20 "$work/install.log"; }
check_man_pages "$work/local" /usr/local
# make uninstall takes back every file and every directory of coursh's own, the empty ones too.
make uninstall DESTDIR="$work/local" PREFIX=/usr/local >"$work/uninstall.log" 2>&1 ||
  { fail "make uninstall"; tail -20 "$work/uninstall.log"; }
left=$(cd "$work/local" && find . -path '*coursh*')
[ -z "$left" ] || fail "make uninstall left $(echo $left)"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the package and the install trees are as expected"

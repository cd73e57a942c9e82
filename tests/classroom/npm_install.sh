#!/usr/bin/env bash
# npm packages for the class-in-a-browser test, installed from a lock file under the build
# directory: npm_install.sh SOURCE-DIR TARGET-DIR copies SOURCE-DIR's package.json and
# package-lock.json to TARGET-DIR and runs npm ci there, unless TARGET-DIR already holds what that
# lock file names (node_modules/.coursh-lock keeps its sha256, as classroom-setup does). A failure is
# only reported: the test then skips and says why.
set -u
source=$1
target=$2
command -v npm >/dev/null 2>&1 || { echo "npm is not installed: the class-in-a-browser test will skip"; exit 0; }
sum=$(sha256sum "$source/package-lock.json" | cut -d' ' -f1)
[ "$(cat "$target/node_modules/.coursh-lock" 2>/dev/null)" = "$sum" ] && exit 0
# node-pty is built from source: with Debian's Node.js headers in place, node-gyp builds against
# them instead of downloading a copy, which a machine without the Internet cannot.
[ -f /usr/include/node/common.gypi ] && export npm_config_nodedir=/usr
mkdir -p "$target"
cp "$source/package.json" "$source/package-lock.json" "$target/"
echo "npm ci in $target"
if (cd "$target" && npm ci --omit=dev --no-audit --no-fund --loglevel=error >npm.log 2>&1); then
  echo "$sum" >"$target/node_modules/.coursh-lock"
else
  echo "npm ci in $target failed (see $target/npm.log): the class-in-a-browser test will skip"
fi
exit 0

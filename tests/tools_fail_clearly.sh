#!/bin/sh
# The build's tools say what is missing and how to get it, and leave nothing half-written:
# make-deb without dpkg-dev's tools, install-deps for a user without sudo, zip-folder on a
# folder it cannot read whole.
#   tests/tools_fail_clearly.sh <build folder>
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
expect() {  # expect <what> <output file> <text it must hold>
  if ! grep -qF "$3" "$2"; then
    echo "FAIL: $1 did not say '$3'; it said:"
    cat "$2"
    failed=1
  fi
}

# A PATH of the stand-ins in $work/fake, then every command of /usr/bin but those named. The
# stand-ins stay in a folder of their own: written over one of the links, they would replace
# the command it points to.
path_without() {
  stub="$work/path-$1"
  mkdir -p "$stub"
  ln -s /usr/bin/* "$stub/"
  for name in "$@"; do rm -f "$stub/$name"; done
  echo "$work/fake:$stub"
}

if PATH=$(path_without dpkg-shlibdeps) "$here/tools/make-deb" "$build" amd64 "$work/deb" \
  >"$work/make-deb" 2>&1; then
  echo "FAIL: make-deb succeeded without dpkg-shlibdeps"
  failed=1
fi
expect make-deb "$work/make-deb" "dpkg-shlibdeps is missing: install dpkg-dev"

# A user who is not root, on a machine without sudo, where a package is missing.
mkdir -p "$work/fake"
printf '#!/bin/sh\n[ "$1" = -u ] && echo 1000 || exec /usr/bin/id "$@"\n' >"$work/fake/id"
printf '#!/bin/sh\necho un\n' >"$work/fake/dpkg-query"
chmod +x "$work/fake/id" "$work/fake/dpkg-query"
if PATH=$(path_without sudo) "$here/tools/install-deps" lint >"$work/install-deps" 2>&1; then
  echo "FAIL: install-deps succeeded without root or sudo"
  failed=1
fi
expect install-deps "$work/install-deps" "installing packages needs root"
expect install-deps "$work/install-deps" "or install sudo"

# A member that cannot be read: the zip fails, and no part of it is left.
mkdir -p "$work/folder"
echo text >"$work/folder/a.txt"
ln -s "$work/nowhere" "$work/folder/b.txt"
if "$here/tools/zip-folder" "$work/out.zip" "$work/folder" 0 2>"$work/zip-folder"; then
  echo "FAIL: zip-folder succeeded on a folder it cannot read"
  failed=1
fi
for left in "$work/out.zip" "$work/out.zip.part"; do
  [ ! -e "$left" ] || { echo "FAIL: zip-folder left $left"; failed=1; }
done
[ $failed = 0 ] && echo "tools fail clearly"
exit $failed

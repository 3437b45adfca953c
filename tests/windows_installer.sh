#!/bin/sh
# The Windows installer as a user meets it, under Wine in a fresh prefix: msiexec installs it
# quietly without administrator rights into %LOCALAPPDATA%\Programs\Halvex with a Start-menu
# shortcut that starts the calculator and one entry in Apps & features; a newer build replaces
# it in place; uninstalling leaves no file, shortcut or registry key behind.
#   tests/windows_installer.sh <msi> <folder of the files it installs> <icon>
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
msi=$(realpath "$1")
files=$(realpath "$2")
icon=$(realpath "$3")
work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wine() { "$here/tools/wine-run" "$@"; }
fail() {
  echo "FAIL: $*"
  exit 1
}
# A Windows text without its carriage returns.
windows_text() { wine "$@" | tr -d '\r'; }

local=$(wine winepath -u "$(windows_text cmd /c echo %LOCALAPPDATA%)")
programs=$(wine winepath -u "$(windows_text cmd /c echo %APPDATA%)")"/Microsoft/Windows/Start Menu/Programs"
folder="$local/Programs/Halvex"
shortcut="$programs/Halvex.lnk"

# The entries of Apps & features named Halvex, as "<key> <version>" lines, wherever Windows
# Installer registered them (Wine: the machine's list, Windows: the user's).
entries() {
  for root in HKCU HKLM; do
    windows_text reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s 2>/dev/null || true
  done | awk '
    /^HKEY_/ { key = $0; name = ""; version = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    $1 == "Publisher" && name == "Halvex" { print key, version, $3, $4 }
  '
}

install() {  # install <msi>
  wine msiexec /i "$(wine winepath -w "$1" | tr -d '\r')" /qn || fail "msiexec could not install $1"
}

install "$msi"
for name in Project31.exe halvex.exe README.txt Comfortaa-OFL.txt; do
  cmp -s "$files/$name" "$folder/$name" || fail "$name is not installed into $folder"
done
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
version=$(cat "$here/VERSION")
[ "$(entries | wc -l)" -eq 1 ] || fail "Apps & features lists: $(entries)"
entries | grep -q " $version Halvex developers$" ||
  fail "the entry in Apps & features is not Halvex $version by Halvex developers: $(entries)"

# The shortcut, opened as the Start menu does, shows the calculator's window.
wine start "$(wine winepath -w "$shortcut" | tr -d '\r')" || fail "the shortcut could not be opened"
timeout 240 xdotool search --sync --onlyvisible --name "^Halvex - No indicators!$" >/dev/null ||
  fail "the shortcut showed no window"
wineserver -k

# A newer build upgrades in place: one entry, of the newer version. Windows Installer tells
# versions apart by their first three fields.
newer=$work/halvex-newer.msi
"$here/tools/make-msi" "$newer" "$here/win32/Halvex.wxs" "$files" "$icon" 99.0.0.0
install "$newer"
[ "$(entries | wc -l)" -eq 1 ] || fail "after the upgrade, Apps & features lists: $(entries)"
entries | grep -q " 99.0.0.0 Halvex developers$" || fail "the upgrade left: $(entries)"
cmp -s "$files/Project31.exe" "$folder/Project31.exe" || fail "the upgrade lost Project31.exe"

wine msiexec /x "$(wine winepath -w "$newer" | tr -d '\r')" /qn || fail "msiexec could not uninstall"
[ ! -e "$folder" ] || fail "$folder is left after uninstalling: $(ls -A "$folder")"
[ ! -e "$local/Programs" ] || fail "$local/Programs is left after uninstalling"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is left after uninstalling"
[ -z "$(entries)" ] || fail "Apps & features still lists: $(entries)"
if wine reg query 'HKCU\Software\Halvex' >/dev/null 2>&1; then
  fail "HKCU\\Software\\Halvex is left after uninstalling"
fi
echo "windows_installer: installed, started, upgraded and uninstalled"

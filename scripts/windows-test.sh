#!/usr/bin/env bash
# Tests the Windows build under Wine, after `scripts/windows.sh --tests`:
#   1. the test suite of the cross build (unit, window and Windows-only tests, and the workbook
#      corpus through cqcx-dump.exe) with the offscreen platform;
#   2. the portable program, unpacked from dist/ into a folder whose name has Chinese characters
#      and a space, started with the windows platform on a virtual display: the main window must
#      map (CQCX_WIN_SCREENSHOT=FILE.png also saves a picture of the screen);
#   3. the installer run silently, then its uninstaller: every installed file must go, the
#      user's settings must stay.
# WIN_BUILD_DIR as for scripts/windows.sh. Wine runs in a prefix of its own in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${WIN_BUILD_DIR:-build-win}
case "$build" in /*) ;; *) build=$root/$build ;; esac
version=$(sed -n 's/^project(cqcx VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=cqcx-$version-win64

# No menu entries or desktop files for the host from the shortcuts the installer makes.
export WINEPREFIX=$build/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
started=$(date +%s)
step() { printf -- '-- %s (%ss)\n' "$*" "$(($(date +%s) - started))"; }

# Wine needs a display even for programs that show nothing (Qt's event loop runs on a hidden
# window), so everything runs on a virtual one; the tests still use Qt's offscreen platform.
display=:$((100 + $$ % 100))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
cleanup() {
  wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f >/dev/null 2>&1 || true
  wine reg delete 'HKCU\Environment' /v QT_QPA_FONTDIR /f >/dev/null 2>&1 || true
  wineserver -k 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
sleep 2
# One Wine server for the whole run spares each test program Wine's start-up. It is started once
# the one before it has gone: wineserver -p fails while another serves the prefix (the one that
# wineboot started stays a few seconds).
persistent_server() {
  wineserver -w
  wineserver -p
}
[ -f "$WINEPREFIX/system.reg" ] || { step "new Wine prefix"; wineboot -i >/dev/null 2>&1; }
persistent_server
# Wine links the user's Desktop, Documents and the like to the Unix home folder; the installer's
# shortcuts must stay inside the prefix.
profile=$WINEPREFIX/drive_c/users/$(id -un)
for link in "$profile"/*; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done

step "test suite under Wine"
# Wine hands no QT_* variable of the Unix environment to Windows programs; the user's
# environment in the Wine registry reaches them. The value is the one the test definitions give
# (tests/CMakeLists.txt): the offscreen screen of a desktop. Qt splits it at colons, so the file
# is named without a drive letter; the tests run on the drive of the build folder. Qt's offscreen
# platform on Windows reads fonts from one folder only, and the Qt prefix has none: the tests get
# the Chinese faces of the host (fonts-arphic-ukai, fonts-arphic-uming).
wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d "offscreen:configfile=$root/tests/support/screen.json" /f >/dev/null
wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d "$(winepath -w /usr/share/fonts/truetype/arphic)" /f >/dev/null
# A test program that passed every case has now and then ended with a failing exit code under
# Wine, at shutdown; such a test runs once more, and ctest still lists it. A test that fails a
# case fails both times.
WINEPATH=/opt/qt6-mingw64/bin ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-pass:2
wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f >/dev/null
wine reg delete 'HKCU\Environment' /v QT_QPA_FONTDIR /f >/dev/null

step "the portable program on a virtual display"
# The program starts with default settings, so its caption is the default one.
wine reg delete 'HKCU\Software\VB and VBA Program Settings\cqcx' /f >/dev/null 2>&1 || true
portable="$build/smoke/便携 版"
rm -rf "$build/smoke" && mkdir -p "$portable"
(cd "$portable" && unzip -q "$root/dist/$name.zip")
# Nothing from the build's prefix: the folder must hold all the program needs.
(cd "$portable/$name" && WINEPATH= exec wine cqcx.exe >/dev/null 2>&1 </dev/null) &
program=$!
mapped=
for _ in $(seq 90); do
  if mapped=$(xdotool search --onlyvisible --name 'Tolvane抽签程序' 2>/dev/null | head -n 1) && [ -n "$mapped" ]; then
    break
  fi
  kill -0 "$program" 2>/dev/null || break
  sleep 1
done
if [ -n "${CQCX_WIN_SCREENSHOT:-}" ] && [ -n "$mapped" ]; then
  sleep 3 # let the window finish painting
  command -v import optipng >/dev/null || { echo "windows-test.sh: the screenshot needs imagemagick and optipng" >&2; exit 1; }
  import -window "$mapped" "$CQCX_WIN_SCREENSHOT"
  optipng -quiet -o5 "$CQCX_WIN_SCREENSHOT"
fi
kill "$program" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wait "$program" 2>/dev/null || true
persistent_server
if [ -z "$mapped" ]; then
  echo "windows-test.sh: the main window of cqcx.exe did not map" >&2
  exit 1
fi
echo "the main window mapped"

step "installer and uninstaller"
# The settings the program would have written must survive the uninstaller.
wine reg add 'HKCU\Software\VB and VBA Program Settings\cqcx\zcxx' /v softname /d kept /f >/dev/null
wine "$root/dist/$name-setup.exe" /S
installed=$profile/AppData/Local/Programs/cqcx
for f in cqcx.exe Qt6Widgets.dll platforms/qwindows.dll translations/qtbase_zh_CN.qm uninstall.exe; do
  [ -f "$installed/$f" ] || { echo "windows-test.sh: the installer did not put $f in place" >&2; exit 1; }
done
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/随机抽签程序"
for lnk in "$profile/Desktop/随机抽签程序.lnk" "$menu/随机抽签程序.lnk" "$menu/卸载随机抽签程序.lnk"; do
  [ -f "$lnk" ] || { echo "windows-test.sh: no shortcut $lnk" >&2; exit 1; }
done
wine "$installed/uninstall.exe" /S
for _ in $(seq 30); do
  [ -e "$installed" ] || break
  sleep 1
done
if [ -e "$installed" ] || [ -e "$menu" ] || [ -e "$profile/Desktop/随机抽签程序.lnk" ]; then
  echo "windows-test.sh: the uninstaller left these behind:" >&2
  find "$installed" "$menu" "$profile/Desktop/随机抽签程序.lnk" >&2 2>/dev/null
  exit 1
fi
wine reg query 'HKCU\Software\VB and VBA Program Settings\cqcx\zcxx' /v softname >/dev/null ||
  { echo "windows-test.sh: the uninstaller removed the user's settings" >&2; exit 1; }
wine reg delete 'HKCU\Software\VB and VBA Program Settings\cqcx' /f >/dev/null

step "Windows tests passed"

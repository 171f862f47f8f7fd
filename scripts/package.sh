#!/usr/bin/env bash
# Builds the Debian package and checks what is in it.
#   bash scripts/package.sh                  release build without tests, with Debian's hardening
#                                            flags, cpack -G DEB, checks of the package's control
#                                            data, file list, desktop entry and AppStream metainfo,
#                                            and lintian (fails on errors and warnings)
#   bash scripts/package.sh --install-check  the same, then installs the package on this machine
#                                            (as root), starts the program from its desktop entry
#                                            on a virtual display, looks for its main window and
#                                            removes the package again
# The package is left in the build folder (BUILD_DIR, default build-package).
set -euo pipefail
cd "$(dirname "$0")/.."

install_check=0
case "${1:-}" in
  "") ;;
  --install-check) install_check=1 ;;
  *) echo "usage: scripts/package.sh [--install-check]" >&2; exit 2 ;;
esac

say() { printf '\n== %s\n' "$*"; }
fail() { echo "package.sh: $*" >&2; exit 1; }

desktop_id=io.github.cqcx.Cqcx
bash scripts/install-deps.sh package
for tool in desktop-file-validate lintian dpkg-buildflags; do
  command -v $tool >/dev/null || fail "$tool is missing: bash scripts/install-deps.sh package"
done

# Debian's hardening: fortified functions, stack protector, read-only relocations, immediate
# binding, position-independent executable.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cflags="$cppflags $(dpkg-buildflags --get CFLAGS)"
cxxflags="$cppflags $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

build=${BUILD_DIR:-build-package}
say "release build in $build"
echo "CXXFLAGS: $cxxflags"
echo "LDFLAGS: $ldflags"
# cpack strips the binary with this; like Debian's own packaging it also drops the compiler's
# notes, which the program does not need.
mkdir -p "$build"
strip_tool=$(realpath "$build")/strip-for-package
printf '#!/bin/sh\nexec strip --remove-section=.comment --remove-section=.note "$@"\n' >"$strip_tool"
chmod 755 "$strip_tool"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCQCX_TESTS=OFF -DCQCX_BENCH=OFF -DCQCX_SANITIZE=OFF -DCQCX_FUZZ=OFF \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$strip_tool" >/dev/null
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/cqcx_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/cqcx_*.deb)
[ "$(echo "$deb" | wc -l)" -eq 1 ] || fail "expected one package, found: $deb"
deb=$(realpath "$deb")

say "control data of $(basename "$deb")"
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 fonts-arphic-ukai fonts-arphic-uming \
              qt6-translations-l10n libpugixml1v5 libminizip1 libxlsxwriter libqrencode4; do
  # Library packages carry their soname version in the name; the prefix is what matters here.
  grep -Eq "(^|, )${needed}[a-z0-9.+-]*( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for needed in "libreoffice-calc | gnumeric" xdg-utils; do
  grep -Fq "$needed" <<<"$recommends" || fail "Recommends lacks $needed: $recommends"
done

say "files of $(basename "$deb")"
dpkg-deb -c "$deb"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb -x "$deb" "$tree"
for f in usr/bin/cqcx \
         usr/share/man/man1/cqcx.1.gz \
         usr/share/doc/cqcx/copyright \
         usr/share/doc/cqcx/changelog.gz \
         "usr/share/applications/$desktop_id.desktop" \
         "usr/share/metainfo/$desktop_id.metainfo.xml" \
         "usr/share/icons/hicolor/scalable/apps/$desktop_id.svg"; do
  [ -f "$tree/$f" ] || fail "the package lacks /$f"
done

say "AppStream metainfo"
appstreamcli validate --no-net "$tree/usr/share/metainfo/$desktop_id.metainfo.xml"
say "desktop entry"
desktop-file-validate "$tree/usr/share/applications/$desktop_id.desktop"
grep -q '^Name\[zh_CN\]=' "$tree/usr/share/applications/$desktop_id.desktop" || fail "no Chinese name"
grep -q '^Comment\[zh_CN\]=' "$tree/usr/share/applications/$desktop_id.desktop" || fail "no Chinese comment"
echo "valid"

say "lintian"
# Errors and warnings fail the check; the informational notes are shown.
lintian --fail-on error,warning --display-info "$deb" || fail "lintian reports errors or warnings"
echo "lintian: no errors or warnings"

[ $install_check -eq 1 ] || { say "package ready: $deb"; exit 0; }

# ---- install check ----
[ "$(id -u)" -eq 0 ] || fail "--install-check installs the package and needs root"
if dpkg-query -W -f='${Status}' cqcx 2>/dev/null | grep -q 'install ok installed'; then
  fail "cqcx is installed already; remove it first (apt-get remove cqcx)"
fi

# apt reads the package as its own unprivileged user, so it goes to a folder that user can read.
drop=$(mktemp -d)
chmod 755 "$drop"
cp "$deb" "$drop/"
chmod 644 "$drop/$(basename "$deb")"
remove_package() {
  say "removing the package"
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq cqcx >/dev/null
  if [ -e /usr/bin/cqcx ]; then
    echo "package.sh: /usr/bin/cqcx is still there after the removal" >&2
    return 1
  fi
  echo "removed; /usr/bin/cqcx is gone"
}
trap 'rm -rf "$tree" "$drop"' EXIT

say "installing with apt-get (resolves the declared dependencies)"
# Only what the package depends on: the check must not pull the recommended extras (and theirs)
# into the machine it runs on.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$drop/$(basename "$deb")"
trap 'status=$?; remove_package || status=1; rm -rf "$tree" "$drop"; exit $status' EXIT

[ -x /usr/bin/cqcx ] || fail "/usr/bin/cqcx is missing after the installation"
[ "$(dpkg -S /usr/bin/cqcx | cut -d: -f1)" = cqcx ] || fail "/usr/bin/cqcx does not belong to the package"
echo "/usr/bin/cqcx installed by package cqcx"

entry=/usr/share/applications/$desktop_id.desktop
# The Exec line of the installed entry, without the field codes a launcher would fill in.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/{s/^Exec=//p}' "$entry" | head -n1 | sed -E 's/ ?%[fFuUdDnNickvm]//g')
[ -n "$exec_line" ] || fail "no Exec line in $entry"
echo "Exec line of $entry: $exec_line"

# Started as a launcher would, in a fresh home so that no settings of this machine's user are
# read or written; the check runs on the virtual display and ends the program afterwards.
home=$(mktemp -d)
runtime=$(mktemp -d)
chmod 700 "$runtime"
check=$(mktemp)
cat >"$check" <<'CHECK'
set -u
sh -c "exec $EXEC_LINE" >"$HOME/cqcx.log" 2>&1 &
pid=$!
found=""
for _ in $(seq 1 60); do
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || break
  # The main window: a top-level window of class cqcx as wide as the designed client area.
  for id in $(xwininfo -root -tree | awk '/\("cqcx" "cqcx"\)/ {print $1}'); do
    info=$(xwininfo -id "$id")
    if grep -q 'Map State: IsViewable' <<<"$info" && [ "$(awk '/Width:/ {print $2}' <<<"$info")" -ge 800 ]; then
      found=$id
      break 2
    fi
  done
done
status=0
if [ -n "$found" ]; then
  echo "main window shown:"
  xwininfo -root -tree | grep "^ *$found "
  xwininfo -id "$found" | grep -E 'Width|Height|Map State'
else
  echo "no main window within 30 seconds; windows of the display:" >&2
  xwininfo -root -tree >&2
  echo "output of the program:" >&2
  cat "$HOME/cqcx.log" >&2
  status=1
fi
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  wait "$pid" 2>/dev/null
  echo "program ended (pid $pid)"
else
  echo "the program is no longer running" >&2
  status=1
fi
exit $status
CHECK
say "starting the program from its desktop entry on a virtual display"
rc=0
env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
  EXEC_LINE="$exec_line" xvfb-run -a -s "-screen 0 1280x800x24" bash "$check" || rc=$?
rm -rf "$home" "$runtime" "$check"
[ $rc -eq 0 ] || fail "the program did not show its main window"
say "install check passed"

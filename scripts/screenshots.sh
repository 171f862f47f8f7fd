#!/usr/bin/env bash
# Renews the pictures of the user guide in docs/: the main window during and after a draw, the
# settings window and the privileged settings. The windows run headless (offscreen) with a name
# list imported through the menu and a fixed sequence of random numbers, so a second run gives
# the same pictures unless the windows changed. Nothing of the user's own settings is touched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh docs
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCQCX_TESTS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target cqcx_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/out" "$work/home"
mkdir -m 700 "$work/runtime"
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/support/screen.json" LC_ALL=C.UTF-8 HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  XDG_RUNTIME_DIR="$work/runtime" "$build/tests/tools/cqcx_screenshots" "$work/out"

# Lossless; the pictures stay small enough to keep in the repository.
optipng -quiet -o5 -strip all "$work"/out/*.png
limit=$((200 * 1024))
for f in "$work"/out/*.png; do
  size=$(stat -c %s "$f")
  if [ "$size" -ge "$limit" ]; then
    echo "screenshots.sh: $(basename "$f") is $size bytes, over the limit of $limit" >&2
    exit 1
  fi
done
mkdir -p docs
cp "$work"/out/*.png docs/
ls -l docs/*.png

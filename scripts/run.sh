#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCQCX_TESTS=OFF -DCQCX_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target cqcx
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are empty): the program needs a graphical desktop." >&2
  echo "Start it from a desktop session, or on a virtual display that nobody sees (for a check):" >&2
  # The virtual display comes with the packages xvfb and xauth (the group x11 of install-deps.sh).
  if ! command -v xvfb-run >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
      bash scripts/install-deps.sh x11
    else
      echo "  as root: bash scripts/install-deps.sh x11   (or: apt-get install xvfb xauth)" >&2
    fi
  fi
  echo "  xvfb-run -a $build/app/cqcx" >&2
  exit 1
fi
exec "$build/app/cqcx" "$@"

#!/usr/bin/env bash
# Writes resources/windows/cqcx.ico, the Windows program's icon, from the window icon the program
# paints (tests/tools/windowsicon.cpp). Run it again when that picture changes, and commit the file.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
bash scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target cqcx_windows_icon
QT_QPA_PLATFORM=offscreen "$build/tests/tools/cqcx_windows_icon" resources/windows/cqcx.ico
ls -l resources/windows/cqcx.ico

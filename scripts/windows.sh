#!/usr/bin/env bash
# Builds the Windows program on Debian (cross-compiled with mingw-w64 against the prebuilt Qt
# prefix of ../shared/toolchains) and puts in dist/:
#   cqcx-<version>-win64.zip        the portable folder: cqcx.exe, the Qt and mingw DLLs, the
#                                   plugins, Qt's Chinese translation and qt.conf
#   cqcx-<version>-win64-setup.exe  the installer (NSIS, Chinese, for the current user)
#   cqcx-dump.exe                   the dump tool
# usage: scripts/windows.sh [--tests]   (--tests also builds the test programs, for
# scripts/windows-test.sh). WIN_BUILD_DIR (default build-win) is the build folder,
# CQCX_TOOLCHAINS the folder of the prefix tarball (default ../shared/toolchains).
# Idempotent: tools and the prefix are only installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
with_tests=OFF
[ "${1:-}" = --tests ] && with_tests=ON

build=${WIN_BUILD_DIR:-build-win}
case "$build" in /*) ;; *) build=$root/$build ;; esac
toolchains=${CQCX_TOOLCHAINS:-$root/../shared/toolchains}
prefix=/opt/qt6-mingw64
translations=/usr/share/qt6/translations

packages=(
  cmake pkg-config ninja-build zip unzip
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  qt6-base-dev-tools qt6-translations-l10n nsis
  wine wine64 xvfb xauth x11-utils xdotool fonts-arphic-ukai fonts-arphic-uming
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows.sh: these packages are missing and installing them needs root: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The prefix: Qt and the libraries built for Windows. Its pkg-config files name /opt/qt6-mingw64.
if [ ! -f "$prefix/lib/pkgconfig/xlsxwriter.pc" ]; then
  (cd "$toolchains" && sha256sum --quiet -c qt6-mingw64.tar.xz.sha256)
  tar -C /opt -xJf "$toolchains/qt6-mingw64.tar.xz"
fi

export MINGW_PREFIX=$prefix PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Tests run under Wine in a Wine prefix of their own inside the build folder
# (scripts/windows-test.sh).
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchains/mingw64.cmake" \
  -DCMAKE_PREFIX_PATH=$prefix -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DCQCX_BENCH=OFF -DCQCX_TESTS=$with_tests "${launcher[@]}" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=env;WINEPREFIX=$build/wineprefix;WINEDEBUG=-all;WINEPATH=$prefix/bin;bash;$root/scripts/wine-run.sh" \
  >/dev/null
if [ $with_tests = ON ]; then
  cmake --build "$build" -j"$(nproc)"
else
  cmake --build "$build" -j"$(nproc)" --target cqcx cqcx-dump
fi

version=$(sed -n 's/^project(cqcx VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=cqcx-$version-win64
stage=$build/stage/$name
rm -rf "$build/stage" && mkdir -p "$stage"/{platforms,styles,imageformats,translations}
x86_64-w64-mingw32-strip -o "$stage/cqcx.exe" "$build/app/cqcx.exe"
for dll in Qt6Core Qt6Gui Qt6Widgets libstdc++-6 libgcc_s_seh-1 libwinpthread-1; do
  cp "$prefix/bin/$dll.dll" "$stage/"
done
cp "$prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$prefix/plugins/styles/"*.dll "$stage/styles/"
cp "$prefix/plugins/imageformats/qjpeg.dll" "$stage/imageformats/"
cp "$translations/qtbase_zh_CN.qm" "$stage/translations/"
cp resources/windows/qt.conf "$stage/"
# The prefix's DLLs carry their symbols; the program does not need them.
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# Every DLL the program and its plugins import must be in the folder or be part of Windows.
check_imports() {
  local file dll
  for file in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
      case "${dll,,}" in
        qt6*.dll | libstdc++-6.dll | libgcc_s_seh-1.dll | libwinpthread-1.dll)
          [ -f "$stage/$dll" ] || { echo "windows.sh: $(basename "$file") needs $dll, which is not packed" >&2; exit 1; } ;;
      esac
    done
  done
}
check_imports

mkdir -p dist
rm -f "dist/$name.zip" "dist/$name-setup.exe"
(cd "$build/stage" && zip -qr9 "$root/dist/$name.zip" "$name")
x86_64-w64-mingw32-strip -o dist/cqcx-dump.exe "$build/workbook/cqcx-dump.exe"

# The installer installs exactly the staged files and its uninstaller removes exactly those.
lists=$build/installer
mkdir -p "$lists"
: >"$lists/install.nsh"
: >"$lists/uninstall.nsh"
(
  cd "$stage"
  find . -type d | sort | while read -r d; do
    d=${d#./}; d=${d#.}
    printf 'SetOutPath "$INSTDIR%s"\n' "${d:+\\${d//\//\\}}" >>"$lists/install.nsh"
    find "./$d" -maxdepth 1 -type f | sort | while read -r f; do
      printf 'File "%s"\n' "$stage/${f#./}" >>"$lists/install.nsh"
      f=${f#./}; f=${f#/}
      printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}" >>"$lists/uninstall.nsh"
    done
  done
  find . -mindepth 1 -type d | sort -r | while read -r d; do
    d=${d#./}
    printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}" >>"$lists/uninstall.nsh"
  done
)
echo 'SetOutPath "$INSTDIR"' >>"$lists/install.nsh"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DICON="$root/resources/windows/cqcx.ico" \
  -DLISTS="$lists" -DOUTFILE="$root/dist/$name-setup.exe" resources/windows/installer.nsi

ls -l dist/

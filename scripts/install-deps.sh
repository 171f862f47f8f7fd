#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need from Debian's packages.
# Idempotent: packages already present are not touched, so a second run is quick.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  fonts-arphic-ukai fonts-arphic-uming fonts-wqy-microhei
  libpugixml-dev libminizip-dev zlib1g-dev libdeflate-dev libfreexl-dev libxlsxwriter-dev
  libqrencode-dev
  python3-xlsxwriter python3-openpyxl
  appstream dpkg-dev file
)
# Extra groups on request: "fuzz" for the fuzzing and sanitizer tool chain, "x11" to show windows,
# "format" for scripts/format.sh, "docs" for scripts/screenshots.sh, "package" for the checks of
# scripts/package.sh.
for extra in "$@"; do
  case "$extra" in
    fuzz) packages+=(clang-14 libclang-rt-14-dev libfuzzer-14-dev) ;;
    x11) packages+=(xvfb xauth) ;;
    format) packages+=(clang-format) ;;
    docs) packages+=(optipng) ;;
    package) packages+=(desktop-file-utils lintian xvfb xauth x11-utils) ;;
    *) echo "install-deps.sh: unknown group '$extra'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

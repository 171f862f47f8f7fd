#!/usr/bin/env bash
# Formats every tracked C++ source and header with the repository's .clang-format.
#   bash scripts/format.sh           format the files in place
#   bash scripts/format.sh --check   change nothing; list what is off and fail if anything is
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

clang_format=${CLANG_FORMAT:-}
if [ -z "$clang_format" ]; then
  for candidate in clang-format clang-format-14; do
    if command -v "$candidate" >/dev/null; then
      clang_format=$candidate
      break
    fi
  done
fi
if [ -z "$clang_format" ]; then
  echo "format.sh: clang-format not found; install it with: bash scripts/install-deps.sh format" >&2
  exit 1
fi

# Tracked files only: build folders and scratch files never count.
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no C++ files tracked" >&2
  exit 0
fi

if [ $check -eq 1 ]; then
  # One process per batch of files; any finding makes the exit status non-zero.
  if printf '%s\0' "${files[@]}" | xargs -0 "$clang_format" --dry-run -Werror --style=file; then
    echo "format.sh: ${#files[@]} files formatted as .clang-format asks"
  else
    echo "format.sh: the files above need formatting: bash scripts/format.sh" >&2
    exit 1
  fi
else
  printf '%s\0' "${files[@]}" | xargs -0 "$clang_format" -i --style=file
  echo "format.sh: formatted ${#files[@]} files"
fi

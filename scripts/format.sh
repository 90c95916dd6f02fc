#!/usr/bin/env bash
# Formats C++ as .clang-format says, on the lines this branch changed only:
# the code written before the style file was checked in is left as it is.
#
#   scripts/format.sh --check   lists what is not formatted, exits 1 if any
#   scripts/format.sh           formats the changed lines in place
#
# "Changed" is against the merge base with main (or $FORMAT_BASE), plus what
# is not committed yet.
set -euo pipefail
cd "$(dirname "$0")/.."

check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

diff_tool=$(command -v clang-format-diff || command -v clang-format-diff-14 || true)
if [[ -z "$diff_tool" ]] || ! command -v clang-format >/dev/null; then
  echo "scripts/format.sh: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

base_ref=${FORMAT_BASE:-main}
if ! base=$(git merge-base HEAD "$base_ref" 2>/dev/null); then
  echo "scripts/format.sh: no merge base with $base_ref; nothing to check" >&2
  exit 0
fi

changes=$(git diff -U0 --no-color "$base" -- '*.cpp' '*.h')
if [[ -z "$changes" ]]; then
  exit 0
fi
if $check; then
  out=$(printf '%s\n' "$changes" | "$diff_tool" -p1 -style=file)
  if [[ -n "$out" ]]; then
    printf '%s\n' "$out"
    echo "scripts/format.sh: the lines above are not formatted as .clang-format says; run scripts/format.sh" >&2
    exit 1
  fi
else
  printf '%s\n' "$changes" | "$diff_tool" -p1 -style=file -i
fi

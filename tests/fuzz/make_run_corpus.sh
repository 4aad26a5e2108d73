#!/usr/bin/env bash
# Writes the seed corpus of the whole-run target for the named example projects (all of
# examples/ when none is named): tests/fuzz/corpus/run_<project>/<file> holds byte 0, the file's
# rank among the project's file names in byte order (hidden ones included, as the target counts
# them), followed by the file's text ("time.sim" cut to its first 31 days, as the target cuts
# it). Files over 8 KB are left out. Seeds of mended faults (names that are no project file)
# stay; the others are written anew.
#
#   tests/fuzz/make_run_corpus.sh [project ...]
set -euo pipefail

src=$(cd "$(dirname "$0")/../.." && pwd)
projects=("$@")
if [ ${#projects[@]} -eq 0 ]; then
  for d in "$src"/examples/*/; do projects+=("$(basename "$d")"); done
fi

for p in "${projects[@]}"; do
  dir=$src/examples/$p
  [ -d "$dir" ] || { echo "no project folder examples/$p" >&2; exit 2; }
  out=$src/tests/fuzz/corpus/run_$p
  mkdir -p "$out"
  rank=0
  while IFS= read -r f; do
    if [ "$f" = time.sim ]; then
      # The seed of "time.sim" runs the first 31 days, as the target's copy of the project does.
      { printf "\\$(printf '%03o' $((rank % 256)))"
        awk 'NR == 3 && NF >= 5 { d = ($1 > 1 ? $1 : 1) + 30; if (d > 365) d = 365
                                  printf "%9d %10d %9d %9d %9d\n", $1, $2, d, $2, $5; next } { print }' "$dir/$f"
      } >"$out/$f"
    elif [ "$(stat -c %s "$dir/$f")" -le 8192 ]; then
      { printf "\\$(printf '%03o' $((rank % 256)))"; cat "$dir/$f"; } >"$out/$f"
    fi
    rank=$((rank + 1))
  done < <(cd "$dir" && find . -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort)
  echo "run_$p: $(ls "$out" | wc -l) seeds"
done

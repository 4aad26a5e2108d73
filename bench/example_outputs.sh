#!/bin/bash
# Runs every example project with a given plov into a folder of its own, or compares two such
# folders file by file, the clock stamps of the console and "simulation.out" aside: a change that
# must keep every output leaves the comparison at "identical".
#
#   bench/example_outputs.sh run <plov binary> <output folder>
#   bench/example_outputs.sh compare <output folder A> <output folder B>
set -u
root=$(cd "$(dirname "$0")/.." && pwd)

case "${1:-}" in
  run)
    [ $# -eq 3 ] || { echo "usage: $0 run <plov binary> <output folder>" >&2; exit 2; }
    bin=$(readlink -f "$2")
    out=$3
    rm -rf "$out" && mkdir -p "$out"
    for ex in "$root"/examples/*/; do
      name=$(basename "$ex")
      cp -r "$ex" "$out/$name"
      (cd "$out/$name" && "$bin" > console.out 2>&1; echo "exit status $?" >> console.out) &
    done
    wait
    ;;
  compare)
    [ $# -eq 3 ] || { echo "usage: $0 compare <output folder A> <output folder B>" >&2; exit 2; }
    a=$2
    b=$3
    # The run clock: "Time  3:18:52", also with blanks in its fields ("Time  3:19: 0"), and the date,
    # also with blanks in its fields (" 1/ 1/2027").
    norm() { sed -e 's/Time  *[0-9]*: *[0-9]*: *[0-9]*/Time T/g' -e 's#[0-9 ]*/[0-9 ]*/[0-9]\{4\} Time#D Time#' "$1"; }
    bad=0
    while IFS= read -r f; do
      if [ ! -f "$b/$f" ]; then echo "only in $a: $f"; bad=1; continue; fi
      cmp -s "$a/$f" "$b/$f" && continue
      if ! cmp -s <(norm "$a/$f") <(norm "$b/$f"); then echo "differs: $f"; bad=1; fi
    done < <(cd "$a" && find . -type f | sort)
    while IFS= read -r f; do
      [ -f "$a/$f" ] || { echo "only in $b: $f"; bad=1; }
    done < <(cd "$b" && find . -type f | sort)
    [ $bad -eq 0 ] && echo identical
    exit $bad
    ;;
  *)
    echo "usage: $0 run <plov binary> <output folder> | compare <folder A> <folder B>" >&2
    exit 2
    ;;
esac

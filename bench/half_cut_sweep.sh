#!/bin/bash
# Cuts every input file of an example project short, one file and one cut per run, and sorts the
# runs by what the user is told. Each file is cut four ways: emptied (no bytes), after the first
# half of its lines (at a line boundary), in the middle of its bytes (inside a line), and without
# its last value (the last word of the file removed, the line end kept). A run that
#   - ends on a signal or the time limit: "crash", which no run may do either;
#   - stops (non-zero status, no "success.fin"): "stop";
#   - completes with every table as the whole project writes them: "same";
#   - completes with changed tables and a new line of "diagnostics.out" that names the cut file:
#     "noted";
#   - completes with changed tables and no such line: "silent", the case no run may have.
# Tables are every file the run writes except the message logs ("diagnostics.out",
# "simulation.out", "success.fin", the console), compared with the clock stamps aside.
#
#   bench/half_cut_sweep.sh <plov binary> <output folder> <project> [project ...]
#
# Projects are folders of examples/ (basic, watershed, ...; "all" for every one of them). The output folder receives one folder per
# project with "runs.txt" (one line per cut: file, cut, outcome) and the runs' folders of the
# "silent" cases; the counts per project are printed at the end. JOBS runs go in parallel
# (default: the number of processors).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -ge 3 ] || { echo "usage: $0 <plov binary> <output folder> <project> [project ...]" >&2; exit 2; }
bin=$(readlink -f "$1")
out=$(readlink -m "$2")
shift 2
jobs=${JOBS:-$(nproc)}

# The text of a table with the run clock and date aside.
norm() { sed -e 's/Time  *[0-9]*: *[0-9]*: *[0-9]*/Time T/g' -e 's#[0-9]*/[0-9]*/[0-9]\{4\} Time#D Time#' "$1"; }
is_log() { case $1 in diagnostics.out | simulation.out | success.fin | console.out) return 0 ;; esac; return 1; }
export -f norm is_log

# One run: project copy $1, file $2, cut $3 (empty | lines | bytes | last), baseline folder $4,
# results folder $5.
one_run() {
  local src=$1 file=$2 cut=$3 base=$4 res=$5
  local dir
  dir=$(mktemp -d "$res/run.XXXXXX")
  cp -r "$src/." "$dir/"
  local f=$dir/$file
  if [ "$cut" = empty ]; then
    : > "$f.cut"
  elif [ "$cut" = last ]; then
    perl -0777 -pe 's/\S+(\s*)\z/$1/' "$f" > "$f.cut"
  elif [ "$cut" = lines ]; then
    local n
    n=$(wc -l < "$f")
    head -n $((n / 2)) "$f" > "$f.cut"
  else
    local size half
    size=$(stat -c %s "$f")
    half=$((size / 2))
    # Inside a line: a cut that falls just after a line end moves one byte further.
    [ "$(head -c "$half" "$f" | tail -c 1 | od -An -c | tr -d ' ')" = '\n' ] && half=$((half + 1))
    head -c "$half" "$f" > "$f.cut"
  fi
  mv "$f.cut" "$f"
  (cd "$dir" && timeout 600 "$bin" > console.out 2>&1)
  local status=$? outcome
  if [ $status -ge 124 ]; then
    outcome=crash  # a signal, or the time limit
  elif [ $status -ne 0 ] || [ ! -f "$dir/success.fin" ]; then
    outcome=stop
  else
    local changed=0 g
    while IFS= read -r g; do
      is_log "$(basename "$g")" && continue
      [ -f "$src/$g" ] && continue  # an input
      if [ ! -f "$base/$g" ] || ! cmp -s <(norm "$dir/$g") <(norm "$base/$g"); then changed=1; break; fi
    done < <(cd "$dir" && find . -type f | sed 's#^\./##')
    if [ $changed -eq 0 ]; then
      while IFS= read -r g; do
        is_log "$(basename "$g")" && continue
        [ -f "$dir/$g" ] || { changed=1; break; }
      done < <(cd "$base" && find . -type f | sed 's#^\./##')
    fi
    if [ $changed -eq 0 ]; then
      outcome=same
    elif diff <(sort "$base/diagnostics.out" 2>/dev/null) <(sort "$dir/diagnostics.out" 2>/dev/null) |
        grep '^>' | grep -qF "$file"; then
      outcome=noted
    else
      outcome=silent
    fi
  fi
  echo "$file $cut $outcome" >> "$res/runs.txt"
  case $outcome in
    silent | crash) mv "$dir" "$res/$outcome-$file-$cut" ;;
    *) rm -rf "$dir" ;;
  esac
}
export -f one_run
export bin

projects=("$@")
[ "${projects[0]}" = all ] && projects=($(cd "$root/examples" && ls -d */ | tr -d /))
for project in "${projects[@]}"; do
  src=$root/examples/$project
  [ -d "$src" ] || { echo "no project folder examples/$project" >&2; exit 2; }
  res=$out/$project
  rm -rf "$res" && mkdir -p "$res"
  base=$res/baseline
  cp -r "$src" "$base"
  (cd "$base" && "$bin" > console.out 2>&1) || { echo "$project: the whole project does not run" >&2; exit 1; }
  : > "$res/runs.txt"
  export src base res
  (cd "$src" && find . -maxdepth 1 -type f ! -name README.md -size +0 -printf '%f\n' | LC_ALL=C sort) |
    while IFS= read -r file; do printf '%s empty\n%s lines\n%s bytes\n%s last\n' "$file" "$file" "$file" "$file"; done |
    xargs -P "$jobs" -L 1 bash -c 'one_run "$src" "$0" "$1" "$base" "$res"'
  sort -o "$res/runs.txt" "$res/runs.txt"
  echo "$project: $(wc -l < "$res/runs.txt") cuts:" \
    "$(grep -c ' stop$' "$res/runs.txt") stop," \
    "$(grep -c ' same$' "$res/runs.txt") same," \
    "$(grep -c ' noted$' "$res/runs.txt") noted," \
    "$(grep -c ' silent$' "$res/runs.txt") silent," \
    "$(grep -c ' crash$' "$res/runs.txt") crash"
done

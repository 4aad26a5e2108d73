#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target (or the ones named) for MINUTES minutes each,
# one after the other, on JOBS parallel processes (libFuzzer's fork mode), then prints per target
# the runs, crashes, hangs (inputs over the time limit), out-of-memory inputs and peak memory.
#
#   tests/fuzz/run_all.sh MINUTES [target ...]      targets: listio format table_reader run_<project>
#
# run_<project> runs whole runs of the project folder examples/<project>, or of the KARSTEL model
# tests/fixtures/karstel/<project> (run_basic, run_gwflow, run_model_lpf ...; "run" alone is
# run_basic), seeded from corpus/run_<project>/.
#
# Environment: JOBS (default: number of processors), PLOV_FUZZ_OUT (default /tmp/plov_fuzz_out;
# must lie outside the source tree): each target's corpus, crash inputs and log go to
# $PLOV_FUZZ_OUT/<target>/. Crashes do not end a target's run early.
set -euo pipefail

minutes=${1:?usage: run_all.sh MINUTES [target ...]}
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(listio format table_reader run_basic)

src=$(cd "$(dirname "$0")/../.." && pwd)
out=${PLOV_FUZZ_OUT:-/tmp/plov_fuzz_out}
jobs=${JOBS:-$(nproc)}
case "$(realpath -m "$out")/" in "$src"/*) echo "PLOV_FUZZ_OUT must lie outside $src" >&2; exit 2 ;; esac

(cd "$src" && cmake --preset fuzz >/dev/null && cmake --build --preset fuzz)

# Longest input per target: formats stay short; whole runs take files of up to 8 KB, or their
# largest seed.
max_len() {
  case $1 in
    format) echo 96 ;;
    listio) echo 512 ;;
    table_reader) echo 2048 ;;
    run_*)
      local big
      big=$(find "$src/tests/fuzz/corpus/$1" -type f -printf '%s\n' | sort -n | tail -1)
      echo $(( ${big:-0} > 8192 ? big : 8192 )) ;;
  esac
}

summary=()
for t in "${targets[@]}"; do
  [ "$t" = run ] && t=run_basic
  project=
  extra=()
  case $t in
    run_*)
      project=${t#run_}
      # Every seed of a project runs the unchanged project (a file replaced by its own text), so
      # the seeds add no coverage to one another: they are kept all the same, so that each file's
      # text is there to be mutated.
      extra=(-keep_seed=1)
      exe=$src/build/fuzz/run_fuzz
      [ -d "$src/examples/$project" ] || { echo "no project folder examples/$project" >&2; exit 2; } ;;
    *) exe=$src/build/fuzz/${t}_fuzz ;;
  esac
  [ -x "$exe" ] || { echo "no fuzz target $t" >&2; exit 2; }
  dir=$out/$t
  mkdir -p "$dir/corpus" "$dir/artifacts" "$dir/tmp"
  cp -n "$src/tests/fuzz/corpus/$t/"* "$dir/corpus/" 2>/dev/null || true
  # Findings of an earlier run are kept aside, so that the counts below are this run's.
  if [ -n "$(ls -A "$dir/artifacts")" ]; then mv "$dir/artifacts" "$dir/artifacts.$(date +%Y%m%d-%H%M%S)"; fi
  mkdir -p "$dir/artifacts"
  echo "== $t: $minutes min on $jobs processes, log $dir/fuzz.log"
  set +e
  PLOV_FUZZ_PROJECT=$project PLOV_FUZZ_TMP=$dir/tmp ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1} \
    /usr/bin/time -f %M -o "$dir/peak_rss_kb" \
    "$exe" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time=$((minutes * 60)) -timeout=20 -rss_limit_mb=1024 -max_len="$(max_len "$t")" \
    -artifact_prefix="$dir/artifacts/" "${extra[@]}" "$dir/corpus" >"$dir/fuzz.log" 2>&1
  set -e
  # Runs: the last of fork mode's progress lines "#<runs>: cov: ..." (read as text: the log can hold
  # bytes of the inputs); findings: the inputs saved (crash-*, leak-* and sanitizer reports;
  # timeout-*; oom-*).
  runs=$(grep -aE '^#[0-9]+: ' "$dir/fuzz.log" | tail -1 | sed -E 's/^#([0-9]+):.*/\1/' || true)
  crashes=$(find "$dir/artifacts" -name 'crash-*' -o -name 'leak-*' | wc -l)
  hangs=$(find "$dir/artifacts" -name 'timeout-*' | wc -l)
  ooms=$(find "$dir/artifacts" -name 'oom-*' | wc -l)
  rss=$(( $(tail -1 "$dir/peak_rss_kb") / 1024 ))
  summary+=("$(printf '%-24s runs %10s  crashes %4s  hangs %4s  ooms %4s  peak RSS %5s MB' \
    "$t" "${runs:-?}" "$crashes" "$hangs" "$ooms" "$rss")")
done

echo
printf '%s\n' "${summary[@]}"
echo "crash, hang and oom inputs: $out/<target>/artifacts/"

#!/bin/bash
# Instructions per HRU of the set-up and one simulated day of synthetic watersheds of several
# sizes, counted by callgrind (the count is the same from run to run of one binary and input,
# however loaded the machine). A set-up whose every step grows with the watershed costs the same
# per HRU at every size; a step that reads a file or walks a list for each object shows as a
# count per HRU that grows with the size.
#
#   bench/setup_instruction_counts.sh [--own-records] <HRUs>,<HRUs>[,...] <label>=<plov binary> ...
#
# The folders are written by build/bench/make_watershed (the bench preset) with every table off,
# into build/setup-counts/, their "time.sim" cut to the first day of the year; every size of
# every binary runs at once. With --own-records every HRU names a topography and a hydrology
# record of its own, as a project written from a map of its fields does: "topography.hyd" and
# "hydrology.hyd" then hold a record for every HRU (copies of the records the HRU named), and a
# reader that looks each HRU's names up by a search of those files grows with the square of the
# watershed. Printed for each binary and size: the whole run's instructions, and
# per HRU the whole run's, the day loop's (the inclusive count of time_control) and the rest
# (reading the inputs and the set-up), and the ratio of the whole run's count per HRU to that at
# the first size; then the functions whose inclusive count per HRU grows most from the first size
# to the last.
#
# Figures of 2026-12-31, release builds (-O2), one day, every table off, instructions per HRU of
# the whole run (set-up and the day) at 10,000 and 160,000 HRUs, and their ratio:
#   main e4c4b78d: the land-area check searched the connection file for
#   each HRU's line                                                     154,732   528,878   3.418
#   each line of the connection file placed once by its number          130,021   129,167   0.993
#   and the names of the tables found through an index formed once      128,233   127,398   0.993
# With --own-records: before the index, 2,671,571 an HRU at 10,000 HRUs (hru-data.hru's look-up of
# each HRU's topography and hydrology, 2.5 million, 94 % of the run); with it 142,851 and 142,006
# (0.994). Processor seconds of the 160,000-HRU day, side by side with main a8b4dd5a, three rounds
# at a load of about 40 on 15 cores: a8b4dd5a 8.61, 8.00, 8.19; this set 6.98, 6.75, 7.69 (0.86 of
# the means; main e4c4b78d 21.3).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
own=0
if [ "${1:-}" = --own-records ]; then
  own=1
  shift
fi
[ $# -ge 2 ] || { echo "usage: $0 [--own-records] <HRUs>,<HRUs>[,...] <label>=<plov binary> ..." >&2; exit 2; }
IFS=, read -r -a sizes <<< "$1"
shift
[ ${#sizes[@]} -ge 2 ] || { echo "$0: give at least two sizes, as 10000,160000" >&2; exit 2; }
gen="$root/build/bench/make_watershed"
[ -x "$gen" ] || { echo "$0: $gen is missing: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
out="$root/build/setup-counts"
[ $own -eq 0 ] || out="$out-own"
mkdir -p "$out"
for hrus in "${sizes[@]}"; do
  dir="$out/watershed-$hrus"
  rm -rf "$dir"
  "$gen" "$dir" "$hrus" off > /dev/null
  # One day: the first of the synthetic year.
  awk 'NR == 3 {printf "%9s %9s %9s %9s %9s\n", $1, $2, $1, $2, $5; next} {print}' "$dir/time.sim" \
    > "$dir/time.sim.one" && mv "$dir/time.sim.one" "$dir/time.sim"
  if [ $own -eq 1 ]; then
    # Each HRU's own topography and hydrology records, copies of the ones it named.
    (cd "$dir" && awk '
      FNR <= 2 {if (FILENAME == "hru-data.hru") head[FNR] = $0; else if (FILENAME == "topography.hyd") th[FNR] = $0;
                else hh[FNR] = $0; next}
      FILENAME == "topography.hyd" {t = $1; $1 = ""; topo[t] = $0; next}
      FILENAME == "hydrology.hyd" {h = $1; $1 = ""; hyd[h] = $0; next}
      {n = sprintf("%07d", $1); tl[++k] = "topo" n topo[$3]; hl[k] = "hyd" n hyd[$4]; $3 = "topo" n; $4 = "hyd" n; dl[k] = $0}
      END {
        print head[1] > "hru-data.hru"; print head[2] > "hru-data.hru"
        print th[1] > "topography.hyd"; print th[2] > "topography.hyd"
        print hh[1] > "hydrology.hyd"; print hh[2] > "hydrology.hyd"
        for (i = 1; i <= k; ++i) {print dl[i] > "hru-data.hru"; print tl[i] > "topography.hyd"; print hl[i] > "hydrology.hyd"}
      }' topography.hyd hydrology.hyd hru-data.hru)
  fi
done
for pair in "$@"; do
  label=${pair%%=*}
  bin=$(readlink -f "${pair#*=}")
  for hrus in "${sizes[@]}"; do
    run="$out/run-$label-$hrus"
    rm -rf "$run" && cp -r "$out/watershed-$hrus" "$run"
    (cd "$run" && valgrind --tool=callgrind --callgrind-out-file="$out/$label-$hrus.callgrind" "$bin" \
      > console.txt 2> valgrind.txt || echo "$label, $hrus HRUs: plov stopped; see $run" >&2) &
  done
done
wait
# "<count> (<share>%)  <file>:<function> [<binary>]" lines as "<count per HRU>\t<file>:<function>".
per_function() {
  callgrind_annotate --inclusive=yes --threshold=100 "$out/$1.callgrind" 2> /dev/null |
    sed -n 's/^ *\([0-9,][0-9,]*\) ( *[0-9.]*%)  \(.*\)$/\1\t\2/p' | sed 's# \[/[^]]*\]$##' |
    awk -F '\t' -v n="$2" '{c = $1; gsub(",", "", c); print c / n "\t" $2}'
}
printf "%-16s %10s %16s %12s %14s %12s %8s\n" label HRUs "run instr" "run/HRU" "day loop/HRU" "set-up/HRU" ratio
for pair in "$@"; do
  label=${pair%%=*}
  first=""
  for hrus in "${sizes[@]}"; do
    ann=$(callgrind_annotate --inclusive=yes --threshold=100 "$out/$label-$hrus.callgrind" 2> /dev/null)
    total=$(printf "%s\n" "$ann" | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1; exit}')
    loop=$(printf "%s\n" "$ann" | awk '/:time_control\(\) / {gsub(",", "", $1); print $1; exit}')
    per=$(awk -v t="$total" -v n="$hrus" 'BEGIN {printf "%.1f", t / n}')
    [ -n "$first" ] || first=$per
    awk -v l="$label" -v n="$hrus" -v t="$total" -v d="${loop:-0}" -v p="$per" -v f="$first" \
      'BEGIN {printf "%-16s %10d %16.0f %12.0f %14.0f %12.0f %8.3f\n", l, n, t, p, d / n, (t - d) / n, p / f}'
  done
done
a=${sizes[0]}
b=${sizes[${#sizes[@]} - 1]}
for pair in "$@"; do
  label=${pair%%=*}
  echo
  echo "$label: functions whose inclusive count per HRU grows most from $a to $b HRUs (per HRU at each, growth):"
  LC_ALL=C join -t $'\t' -1 2 -2 2 <(per_function "$label-$a" "$a" | LC_ALL=C sort -t $'\t' -k2,2) \
    <(per_function "$label-$b" "$b" | LC_ALL=C sort -t $'\t' -k2,2) |
    awk -F '\t' '$3 - $2 > 1 {printf "%12.1f %12.1f %10.1f  %s\n", $2, $3, $3 - $2, substr($1, 1, 110)}' |
    sort -k3,3 -g -r | head -25
done

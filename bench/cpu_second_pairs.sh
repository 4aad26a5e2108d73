#!/bin/bash
# Processor seconds and peak memory of two plov binaries on one synthetic watershed, in
# alternating pairs: each pair runs both binaries at the same time, each on its own copy of the
# folder, the first of the pair started first in odd pairs and second in even ones, so that both
# meet the same load of the machine. Prints each pair's processor seconds (user + system), their
# ratio, the median of the ratios, and the peak resident memory an HRU.
#
#   bench/cpu_second_pairs.sh <uniform|varied> <HRUs> <pairs> <label>=<plov> <label>=<plov>
#
# The folder is written by build/bench/make_watershed (the bench preset) with every table off,
# into build/cpu-second-pairs/.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
[ $# -eq 5 ] || { echo "usage: $0 <uniform|varied> <HRUs> <pairs> <label>=<plov> <label>=<plov>" >&2; exit 2; }
kind=$1 hrus=$2 pairs=$3
la=${4%%=*} a=$(readlink -f "${4#*=}")
lb=${5%%=*} b=$(readlink -f "${5#*=}")
gen="$root/build/bench/make_watershed"
[ -x "$gen" ] || { echo "$0: $gen is missing: cmake --preset bench && cmake --build --preset bench" >&2; exit 2; }
out="$root/build/cpu-second-pairs"
rm -rf "${out:?}/watershed-$kind" && mkdir -p "$out"
"$gen" "$out/watershed-$kind" "$hrus" off "$kind" > /dev/null

# Runs binary $2 in a fresh copy named $1; leaves "user system peak-KiB" in $1.time.
run_one() {
  rm -rf "${out:?}/$1" && cp -r "$out/watershed-$kind" "$out/$1"
  (cd "$out/$1" && /usr/bin/time -o "$out/$1.time" -f "%U %S %M" "$2" > console.txt 2>&1) ||
    echo "$1: plov stopped; see $out/$1" >&2
}

ratios=()
printf "%-5s %12s %12s %8s %14s %14s\n" pair "$la cpu_s" "$lb cpu_s" ratio "$la KiB/HRU" "$lb KiB/HRU"
for ((p = 1; p <= pairs; ++p)); do
  if ((p % 2)); then
    run_one "run-$la" "$a" & sleep 0.2; run_one "run-$lb" "$b" &
  else
    run_one "run-$lb" "$b" & sleep 0.2; run_one "run-$la" "$a" &
  fi
  wait
  read -r ua sa ma < "$out/run-$la.time"
  read -r ub sb mb < "$out/run-$lb.time"
  line=$(awk -v p="$p" -v ua="$ua" -v sa="$sa" -v ma="$ma" -v ub="$ub" -v sb="$sb" -v mb="$mb" -v n="$hrus" \
    'BEGIN {ca = ua + sa; cb = ub + sb
      printf "%-5d %12.2f %12.2f %8.4f %14.2f %14.2f", p, ca, cb, cb / ca, ma / n, mb / n}')
  echo "$line"
  ratios+=("$(echo "$line" | awk '{print $4}')")
done
printf "%s\n" "${ratios[@]}" | sort -g | awk '{r[NR] = $1}
  END {m = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
  printf "median ratio %s / %s: %.4f over %d pairs\n", "'"$lb"'", "'"$la"'", m, NR}'

#!/usr/bin/env bash
# The made-world benchmarks at their full size: a 1500-province map made by
# --makemap, every nation of era VRN6_BENCH_ERA (default 1) a computer
# player, VRN6_BENCH_MONTHS months hosted first (default 30) and timed as
# one whole-program run, then one computer player's turn per nation and one
# whole host step, each phase timed (bench/madeworld_bench.cpp).
# Usage: bench/madeworld.sh [BUILD]   (default build/); results on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
VRN6_BENCH_PROVINCES=${VRN6_BENCH_PROVINCES:-1500} VRN6_BENCH_MONTHS=${VRN6_BENCH_MONTHS:-30} \
  "$dir/bench/vrn_bench" --benchmark_filter=MadeWorld --benchmark_counters_tabular=true

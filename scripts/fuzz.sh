#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each for the given seconds (20 unless
# given; FUZZ_RUNS=N stops a target after N inputs and FUZZ_SEED=N fixes its random seed, so that a
# run repeats exactly) on its seeds from tests/fixtures/fuzz/<target without "Fuzz">/, with the words of
# tests/fixtures/fuzz/<same>.dict. Fails on the first crash, leak or hang; the input that caused it
# is kept under build/fuzz/crashes/. The targets run side by side (FUZZ_JOBS at a time).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
dir=build/fuzz

scripts/install-deps.sh

# Line tables are all a crash report needs; the game's libraries compile in batches.
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGEMFALL_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" -DGEMFALL_UNITY=ON >/dev/null
targets=()
for source in tools/fuzz/*Fuzz.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
# Clang's warnings go to the log; only a failed build shows them.
cmake --build "$dir" -j "$(nproc)" --target "${targets[@]}" >"$dir/build.log" 2>&1 || {
  grep -E -A5 'error:|FAILED' "$dir/build.log" | head -n 80
  exit 1
}

mkdir -p "$dir/crashes"
started=$SECONDS
# One target: its log in build/fuzz/<target>.log, a line of its figures on success.
run_target() {
  local target=$1 target_started=$SECONDS
  local seeds="tests/fixtures/fuzz/${target%Fuzz}"
  local corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  local options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1
                 -artifact_prefix="$dir/crashes/$target-")
  [ -f "$seeds.dict" ] && options+=(-dict="$seeds.dict")
  [ -n "${FUZZ_RUNS:-}" ] && options+=(-runs="$FUZZ_RUNS")
  [ -n "${FUZZ_SEED:-}" ] && options+=(-seed="$FUZZ_SEED")
  # New inputs go to the build's corpus, never to the seeds.
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$dir/$target" "${options[@]}" "$corpus" "$seeds" 2>"$dir/$target.log"; then
    tail -n 60 "$dir/$target.log"
    echo "$target failed; the input is under $dir/crashes/" >&2
    return 1
  fi
  echo "== $target: $(grep -E '^stat::number_of_executed_units' "$dir/$target.log" | tr -s ' ') in $((SECONDS - target_started)) s"
}

# The targets run side by side, FUZZ_JOBS at a time (a core each unless given); each target is one
# process with its own seed and count, so a run repeats exactly however many run at once.
jobs="${FUZZ_JOBS:-$(nproc)}"
failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ "$failed" -eq 0 ] || exit 1
echo "fuzzing: ${#targets[@]} targets ran without a crash in $((SECONDS - started)) s"

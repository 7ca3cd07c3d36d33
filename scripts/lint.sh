#!/usr/bin/env bash
# Checks the formatting of every C++ file and runs clang-tidy over the tree with the clang build's
# compile commands (configured into build/clang when missing). Exits non-zero on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
[ -f build/clang/compile_commands.json ] ||
  CXX=clang++ cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
folders='engine|board|pieces|frontend|services|level|levelflow|worldmap|platform|app|tools|tests'
# clang-tidy 22 leaves the system headers' declarations unvisited, which was most of each file's
# time with clang-tidy 14. Its clang reads GCC 12's library as deprecated in places: not ours to mend.
run-clang-tidy-22 -p build/clang -j "$(nproc)" -quiet -extra-arg=-Wno-error=deprecated-declarations \
  "$(pwd)/($folders)/" >build/clang-tidy.log 2>&1 || {
  grep -E 'error:|warning:' build/clang-tidy.log | sort -u
  exit 1
}
echo "format and clang-tidy: clean"

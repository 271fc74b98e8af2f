#!/usr/bin/env bash
# Runs every benchmark executable of a build inside a private loopback-only network namespace
# and prints, per group, each variant's time as a ratio of the group's "baseline" from the same run.
set -euo pipefail
build=${1:-build-bench}
cd "$(dirname "$0")/.."
out=$(mktemp -d)
for exe in "$build"/bench/bench_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe")
  echo "== $name"
  scripts/netns-exec "$exe" --benchmark_out="$out/$name.json" --benchmark_out_format=json
done
for py in bench/*.py; do
  [ -f "$py" ] || continue
  echo "== $(basename "$py")"
  scripts/netns-exec .venv/bin/python "$py"
done
.venv/bin/python scripts/bench_ratios.py "$out"/*.json

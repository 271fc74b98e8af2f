"""Prints each benchmark variant as a ratio of its group's baseline, from Google Benchmark JSON."""
import json
import sys
from collections import defaultdict


def main(paths):
    groups = defaultdict(dict)
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data.get("benchmarks", []):
            if b.get("run_type") == "aggregate":
                continue
            # Google Benchmark appends its own suffixes ("/iterations:1/manual_time", ...).
            parts = b.get("run_name", b["name"]).split("/")
            group, variant = parts[0], parts[1] if len(parts) > 1 else ""
            if variant and ":" not in variant:
                groups[group][variant] = b["real_time"]
    for group, variants in sorted(groups.items()):
        base = variants.get("baseline")
        if not base:
            continue
        for variant, t in sorted(variants.items()):
            if variant != "baseline":
                print(f"{group}: {variant} / baseline = {t / base:.3f}  (speed-up {base / t:.2f}x)")


if __name__ == "__main__":
    main([p for p in sys.argv[1:] if not p.endswith("*.json")])

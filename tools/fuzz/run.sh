#!/usr/bin/env bash
# Runs the fuzz targets built by the fuzz preset, each from its committed seeds (corpus/<name>) and
# a working corpus that grows (in WORK, default a temporary folder), one after the other.
#   tools/fuzz/run.sh [--seconds S | --runs N] [--seed N] [--work DIR] [target ...]
# --seed fixes libFuzzer's random source (a short CI run then tries the same inputs every time);
# without it each run explores afresh.
# A crash, a leak, a sanitizer report or a timeout stops the target, leaves the input that did it in
# WORK and makes the script exit non-zero.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/../../build/fuzz/tools/fuzz"
limit=(-max_total_time=30)
work=""
seed=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) limit=(-max_total_time="$2"); shift 2 ;;
    --runs) limit=(-runs="$2"); shift 2 ;;
    --seed) seed=(-seed="$2"); shift 2 ;;
    --work) work="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(scene_loader scenario navmesh stored_datetime store_file zip_archive)
if [ -z "$work" ]; then work="$(mktemp -d /tmp/sniper-fuzz-XXXXXX)"; fi
seeds_of() { case "$1" in scene_loader) echo scene ;; stored_datetime) echo datetime ;; store_file) echo store ;; zip_archive) echo zip ;; *) echo "$1" ;; esac; }
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in "${targets[@]}"; do
  mkdir -p "$work/$t"
  echo "fuzz: $t (${limit[*]})"
  if ! (cd "$work" && "$build/fuzz_$t" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        "${limit[@]}" ${seed[@]+"${seed[@]}"} "$work/$t" "$here/corpus/$(seeds_of "$t")" > "$work/$t.log" 2>&1); then
    echo "fuzz: $t FAILED, see $work/$t.log"; tail -30 "$work/$t.log"; status=1
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)" "$work/$t.log" | sed "s/^/fuzz: $t: /" || true
done
exit $status

#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz (the core library
# and tests/fuzz only) and runs each one for FUZZ_SECONDS (25 by default, as
# in CI) from its seeds in tests/fuzz/corpus/<target>. A long run:
#   FUZZ_SECONDS=3600 bash tests/fuzz/run.sh [target...]
# What a run finds is left in build-fuzz/crashes/; the corpus it grew in
# build-fuzz/corpus/.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-25}
build=build-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(command_args_fuzz preferences_fuzz deep_links_fuzz url_fuzz manifest_fuzz
           minisign_fuzz launch_frames_fuzz discord_frames_fuzz)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DARDESIA_SANITIZE=fuzz -DARDESIA_CORE_ONLY=ON -DARDESIA_WERROR=OFF >/dev/null
cmake --build "$build" --parallel "${ARDESIA_BUILD_JOBS:-${ARDESIA_TEST_JOBS:-$(nproc)}}" --target "${targets[@]}"
rm -rf "$build/crashes" && mkdir -p "$build/crashes"
# The URL parser's seeds are the pages ring's corpus of tricky URLs.
mkdir -p "$build/seeds/url_fuzz"
python3 - "$build/seeds/url_fuzz" <<'PY'
import hashlib, json, pathlib, sys
corpus = json.loads(pathlib.Path("tests/pages/url_corpus.json").read_text())
for group in corpus["classes"]:
    for case in group["cases"]:
        text = (case if isinstance(case, str) else json.dumps(case)).encode()
        (pathlib.Path(sys.argv[1]) / hashlib.sha1(text).hexdigest()[:16]).write_bytes(text)
PY
for target in "${targets[@]}"; do
  echo "== fuzz $target (${seconds} s)"
  mkdir -p "$build/corpus/$target"
  # New inputs go to the first folder; the seeds are only read.
  QT_QPA_PLATFORM=offscreen "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$target-" \
      "$build/corpus/$target" "tests/fuzz/corpus/$target" $(ls -d "$build/seeds/$target" 2>/dev/null) 2>&1 | grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss|==|SUMMARY|Done)' || true
  # A run that found something leaves its input behind.
  if compgen -G "$build/crashes/$target-*" >/dev/null; then
    echo "fuzz $target found a failing input:" "$build/crashes/$target-"*
    exit 1
  fi
done

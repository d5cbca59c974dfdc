#!/bin/sh
# Peak resident memory of qn-cli listing 1,000 and then 10,000 gateways
# (pages of 50, --output json), next to the size of the JSON it wrote, so
# that growth with the reply shows; the goal is at most 16 MiB at 1,000.
set -eu
cd "$(dirname "$0")/.."

BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
. bench/lib/sandbox.sh
bench_require_built qn-cli qn-empty qn-sandbox zefracloud
bench_require /usr/bin/time curl
start_sandbox --page-size 50
bench_login
bench_plugin_environment
seeded=0
for gateways in 1000 10000; do
  bench_seed_gateways "$((gateways - seeded))" "$((seeded + 1))"
  seeded="$gateways"
  /usr/bin/time -f '%M' -o "$WORK/rss" "$BIN/qn-cli" gateways --output json >"$WORK/out.json"
  printf '%-9s peak RSS %8.1f MiB   JSON written %8.1f MiB\n' "$gateways" \
    "$(awk '{print $1 / 1024}' "$WORK/rss")" "$(wc -c <"$WORK/out.json" | awk '{print $1 / 1048576}')"
done

#!/bin/sh
# A long list as whole processes: qn-cli listing 1,000 gateways over 20 pages
# from the sandbox with --output json, next to one curl process fetching the
# same 20 pages over one connection with the same CA and token. Prints each
# mean wall time and CPU time (user + system) and the ratio to curl; the goal
# is at most 1.2x for both.
set -eu
cd "$(dirname "$0")/.."

GATEWAYS=1000
PAGE=50
RUNS="${QN_BENCH_RUNS:-30}"
BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
. bench/lib/sandbox.sh
bench_require_built qn-cli qn-empty qn-sandbox zefracloud
bench_require hyperfine curl python3
start_sandbox --page-size "$PAGE"
bench_login
bench_seed_gateways "$GATEWAYS"

# The same pages qn-cli asks for: limit=0 (the service's page size), the start tokens of the next links.
PAGES=""
start=0
while [ "$start" -lt "$GATEWAYS" ]; do
  if [ "$start" -eq 0 ]; then
    PAGES="$PAGES $URL/v1/gateways?limit=0&version=2019-12-18"
  else
    PAGES="$PAGES $URL/v1/gateways?limit=0&start=$start&version=2019-12-18"
  fi
  start=$((start + PAGE))
done

bench_plugin_environment
# Both must see all gateways before they are timed.
listed="$("$BIN/qn-cli" gateways --output json | grep -c '"name": "bench-')"
[ "$listed" -eq "$GATEWAYS" ] || { echo "bench: qn-cli listed $listed gateways, not $GATEWAYS" >&2; exit 1; }
fetched="$(curl -sS --fail --cacert "$CA" -H "Authorization: $TOKEN" $PAGES | grep -o '"name":"bench-' | wc -l)"
[ "$fetched" -eq "$GATEWAYS" ] || { echo "bench: curl fetched $fetched gateways, not $GATEWAYS" >&2; exit 1; }

hyperfine -N --warmup 3 --runs "$RUNS" --export-json "$WORK/result.json" \
  -n curl "curl -sS --fail --cacert $CA -H 'Authorization: $TOKEN' $PAGES" \
  -n qn-cli "$BIN/qn-cli gateways --output json" >/dev/null
python3 bench/report.py "$WORK/result.json" curl

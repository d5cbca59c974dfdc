#!/bin/sh
# A long list as whole processes: qn-cli listing 1,000 gateways over 20 pages
# from the sandbox with --output json, next to one curl process fetching the
# same 20 pages over one connection with the same CA and token. Prints each
# mean wall time and CPU time (user + system) and qn-cli's ratio to curl; the
# goal is at most 1.2x.
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
for exe in qn-cli qn-sandbox zefracloud; do
  [ -x "$BIN/$exe" ] || { echo "missing $BIN/$exe: build first (scripts/build)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }
command -v curl >/dev/null || { echo "curl is not installed" >&2; exit 1; }

GATEWAYS=1000
PAGE=50
RUNS="${QN_BENCH_RUNS:-30}"
. bench/lib/sandbox.sh
start_sandbox --page-size "$PAGE"

export ZEFRACLOUD_CONFIG_HOME="$WORK/config"
echo bench | "$BIN/zefracloud" login --sandbox "$WORK/sandbox" -u developer@example.com >/dev/null
"$BIN/zefracloud" plugin install "$BIN/qn-cli" >/dev/null
TOKEN="$(sed -n 's/^ *"IAMToken": *"\([^"]*\)".*/\1/p' "$WORK/config/config.json")"

# Seeds the gateways with one curl process (one request per gateway; "next"
# resets the options, so every request names its own).
i=1
while [ "$i" -le "$GATEWAYS" ]; do
  [ "$i" -gt 1 ] && echo "next"
  printf 'url = "%s/v1/gateways?version=2019-12-18"\ncacert = "%s"\nsilent\nshow-error\nfail\n' "$URL" "$CA"
  printf 'header = "Authorization: %s"\nheader = "Content-Type: application/json"\n' "$TOKEN"
  printf 'data = "{\\"name\\":\\"bench-%04d\\",\\"bgp_asn\\":%d,\\"cross_connect_router\\":\\"xcr01.dal03\\",' "$i" $((64000 + i))
  printf '\\"location_name\\":\\"dal03\\",\\"speed_mbps\\":1000,\\"type\\":\\"DEDICATED\\"}"\n'
  printf 'output = "/dev/null"\n'
  i=$((i + 1))
done >"$WORK/seed.curlrc"
curl -K "$WORK/seed.curlrc"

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

# qn-cli runs as the host starts it, against the sandbox.
export ZEFRACLOUD_QN_API_ENDPOINT="${URL#https://}" SSL_CERT_FILE="$CA" ZEFRACLOUD_CLI=zefracloud

# Both must see all gateways before they are timed.
listed="$("$BIN/qn-cli" gateways --output json | grep -c '"name": "bench-')"
[ "$listed" -eq "$GATEWAYS" ] || { echo "bench: qn-cli listed $listed gateways, not $GATEWAYS" >&2; exit 1; }
fetched="$(curl -sS --fail --cacert "$CA" -H "Authorization: $TOKEN" $PAGES | grep -o '"name":"bench-' | wc -l)"
[ "$fetched" -eq "$GATEWAYS" ] || { echo "bench: curl fetched $fetched gateways, not $GATEWAYS" >&2; exit 1; }

hyperfine -N --warmup 3 --runs "$RUNS" --export-json "$WORK/result.json" \
  -n curl "curl -sS --fail --cacert $CA -H 'Authorization: $TOKEN' $PAGES" \
  -n qn-cli "$BIN/qn-cli gateways --output json" >/dev/null

python3 - "$WORK/result.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
cpu = lambda r: r["user"] + r["system"]
base = results["curl"]
for name in ("curl", "qn-cli"):
    r = results[name]
    print(f"{name:7s} wall mean {r['mean']*1e3:7.2f} ms  median {r['median']*1e3:7.2f} ms  ratio {r['mean']/base['mean']:4.2f}x"
          f"   cpu {cpu(r)*1e3:6.2f} ms  ratio {cpu(r)/cpu(base):4.2f}x")
PY

#!/bin/sh
# A large document as whole processes: qn-cli downloading a 20 MB completion
# notice from the sandbox (completion-notice), next to one curl process
# fetching the same URL into a file with the same CA and token. One warm-up,
# then one measured run of each. Prints wall time and peak RSS of both, and
# qn-cli's ratios: wall time to curl's (goal: at most 1.2x) and peak RSS to
# the document's size (goal: at most 3x; the document is held in memory whole).
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/${QN_BUILD_DIR:-build}/bin"

SIZE_MB=20
. bench/lib/sandbox.sh
bench_require_built qn-cli qn-sandbox zefracloud
bench_require curl python3
start_sandbox

export ZEFRACLOUD_CONFIG_HOME="$WORK/config"
echo bench | "$BIN/zefracloud" login --sandbox "$WORK/sandbox" -u developer@example.com >/dev/null
TOKEN="$(sed -n 's/^ *"IAMToken": *"\([^"]*\)".*/\1/p' "$WORK/config/config.json")"
api() {  # METHOD PATH [curl options...]
  method="$1" path="$2"
  shift 2
  curl -sS --fail --cacert "$CA" -H "Authorization: $TOKEN" -X "$method" "$@" "$URL/v1$path"
}

# A dedicated gateway taken to the point where its completion notice is
# uploaded: created, its LOA issued (on the first read), the LOA accepted.
GATEWAY="$(api POST "/gateways?version=2019-12-18" -H 'Content-Type: application/json' \
  -d '{"name":"bench-docs","bgp_asn":64999,"cross_connect_router":"xcr01.dal03","location_name":"dal03","speed_mbps":1000,"type":"DEDICATED"}' |
  sed -n 's/.*"id":"\([^"]*\)".*/\1/p')"
[ -n "$GATEWAY" ] || { echo "bench: the gateway was not created" >&2; exit 1; }
api GET "/gateways/$GATEWAY?version=2019-12-18" >/dev/null
api PATCH "/gateways/$GATEWAY?version=2019-12-18" -H 'Content-Type: application/json' \
  -d '{"operational_status":"loa_accepted"}' >/dev/null
{ printf '%%PDF-1.7\n'; head -c $((SIZE_MB * 1024 * 1024 - 9)) /dev/urandom; } >"$WORK/document.pdf"
api PUT "/gateways/$GATEWAY/completion_notices?version=2019-12-18" \
  -F "upload=@$WORK/document.pdf;type=application/octet-stream;filename=completion_notice.pdf" >/dev/null

mkdir "$WORK/qn-cli" "$WORK/curl"
# qn-cli runs as the host starts it, against the sandbox.
export ZEFRACLOUD_QN_API_ENDPOINT="${URL#https://}" SSL_CERT_FILE="$CA" ZEFRACLOUD_CLI=zefracloud

python3 - "$WORK" "$BIN/qn-cli" "$GATEWAY" "$CA" "$TOKEN" "$URL/v1/gateways/$GATEWAY/completion_notices?version=2019-12-18" <<'PY'
import filecmp, os, subprocess, sys, time
work, qn_cli, gateway, ca, token, url = sys.argv[1:]
commands = {
    "curl": ["curl", "-sS", "--fail", "--cacert", ca, "-H", f"Authorization: {token}", "-o",
             f"{work}/curl/completion_notice.pdf", url],
    "qn-cli": [qn_cli, "completion-notice", gateway, "--file", f"{work}/qn-cli"],
}

def run(argv):
    """Wall time (s) and peak RSS (bytes) of one whole process."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {argv[0]} failed with status {status}")
    return wall, usage.ru_maxrss * 1024

results = {}
for name, argv in commands.items():
    run(argv)  # warm-up: the sandbox's and the page cache's first touches
    results[name] = run(argv)
size = os.path.getsize(f"{work}/document.pdf")
for name in commands:
    if not filecmp.cmp(f"{work}/document.pdf", f"{work}/{name}/completion_notice.pdf", shallow=False):
        sys.exit(f"bench: {name} wrote other bytes than the document")

curl_wall, curl_rss = results["curl"]
for name, (wall, rss) in results.items():
    print(f"{name:7s} wall {wall*1e3:8.1f} ms  ratio {wall/curl_wall:5.2f}x   "
          f"peak RSS {rss/2**20:6.1f} MiB  ratio {rss/curl_rss:5.2f}x  to the document {rss/size:5.2f}x")
print(f"document {size/2**20:.1f} MiB; goals: qn-cli wall <= 1.2x curl, peak RSS <= 3x the document")
PY

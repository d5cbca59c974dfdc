#!/bin/sh
# Document downloads from a fast server: nginx serves a completion notice of
# 64 and of 200 MiB over TLS, and qn-cli downloads it next to curl doing the
# bare download (`curl -o`) and curl doing the same durable work as qn-cli
# (download beside the target, sync the file, rename it over the target).
# The commands run alternately, the first of each round rotated; medians of
# QN_BENCH_RUNS rounds (default 5) after one warm-up each, with the machine's
# load. Goals: <= 1.1x the durable curl, <= 1.3x the bare one.
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
RUNS="${QN_BENCH_RUNS:-5}"

. bench/lib/sandbox.sh
. bench/lib/nginx.sh
bench_require_built qn-cli qn-sandbox zefracloud
bench_require curl python3 openssl
start_sandbox
bench_login
start_nginx
bench_plugin_environment
export ZEFRACLOUD_QN_API_ENDPOINT="${NGINX_URL#https://}" SSL_CERT_FILE="$NGINX_CA"

python3 - "$WORK" "$BIN/qn-cli" "$NGINX_URL" "$NGINX_CA" "$RUNS" <<'PY'
import filecmp, os, statistics, subprocess, sys, time
work, qn_cli, url, ca, runs = sys.argv[1:]
runs = int(runs)
gateway = "0badc0de-8779-4f6a-97be-bfab967eb6bc"
served = f"{work}/www/v1/gateways/{gateway}/completion_notices"
os.makedirs(os.path.dirname(served), exist_ok=True)
notice = f"{url}/v1/gateways/{gateway}/completion_notices?version=2019-12-18"

def run(argv):
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL)
    _, status, _ = os.wait4(child.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(argv[:3])} failed with status {status}")
    return time.perf_counter() - start

load = lambda: " ".join(f"{x:.1f}" for x in os.getloadavg())
print(f"load before {load()}")
for size in (64, 200):
    with open(served, "wb") as out:
        out.write(b"%PDF-1.7\n")
        left = size * 2**20 - 9
        while left > 0:
            piece = os.urandom(min(left, 2**20))
            out.write(piece)
            left -= len(piece)
    folders = {name: f"{work}/{name}-{size}" for name in ("qn-cli", "curl", "durable")}
    for folder in folders.values():
        os.makedirs(folder, exist_ok=True)
    target = lambda name: f"{folders[name]}/completion_notice.pdf"
    commands = {
        "curl": ["curl", "-sS", "--fail", "--cacert", ca, "-o", target("curl"), notice],
        "durable": ["sh", "-c", 'curl -sS --fail --cacert "$1" -o "$2.tmp" "$3" && sync "$2.tmp" && mv "$2.tmp" "$2"',
                    "sh", ca, target("durable"), notice],
        "qn-cli": [qn_cli, "completion-notice", gateway, "--file", folders["qn-cli"]],
    }
    names = list(commands)
    for name in names:
        run(commands[name])
    samples = {name: [] for name in names}
    for i in range(runs):
        for name in names[i % len(names):] + names[:i % len(names)]:
            samples[name].append(run(commands[name]))
    for name in names:
        if not filecmp.cmp(served, target(name), shallow=False):
            sys.exit(f"bench: {name} wrote other bytes than the document")
    median = {name: statistics.median(samples[name]) for name in names}
    for name in names:
        print(f"download {size:3d} MiB {name:7s} wall {median[name] * 1e3:8.1f} ms  "
              f"{median[name] / median['curl']:5.2f}x curl -o  {median[name] / median['durable']:5.2f}x durable")
print(f"load after {load()}")
PY

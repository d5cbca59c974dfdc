#!/bin/sh
# Long lists from a fast server: the sandbox builds each page as it is asked
# for, which at tens of thousands of gateways hides the client's own cost.
# Here nginx serves pages made once (the sandbox's page form, 100 gateways a
# page, next links included) over TLS, and qn-cli lists 1,000, 10,000 and
# 50,000 gateways with --output json and as a table, next to one curl
# process fetching the same pages over one connection. The three commands
# run alternately, the first of each round rotated; medians of QN_BENCH_RUNS
# rounds (default 5) after one warm-up each. Prints wall and CPU time, the
# ratios to curl and the wall time per gateway.
# Goals at 10,000: JSON <= 1.3x curl, table <= 1.5x curl; the time per
# gateway the same from 1,000 to 50,000.
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
RUNS="${QN_BENCH_RUNS:-5}"
SIZES="${QN_BENCH_GATEWAYS:-1000 10000 50000}"

. bench/lib/sandbox.sh
. bench/lib/nginx.sh
bench_require_built qn-cli qn-sandbox zefracloud
bench_require curl python3 openssl
start_sandbox
bench_login
start_nginx
bench_plugin_environment
export ZEFRACLOUD_QN_API_ENDPOINT="${NGINX_URL#https://}" SSL_CERT_FILE="$NGINX_CA"

python3 - "$WORK" "$BIN/qn-cli" "$NGINX_URL" "$NGINX_CA" "$TOKEN" "$RUNS" $SIZES <<'PY'
import json, os, statistics, subprocess, sys, time
work, qn_cli, url, ca, token, runs, *sizes = sys.argv[1:]
runs = int(runs)
page = 100
version = "version=2019-12-18"
account = "ed14c3d6fb805d8f1122c6dadc46f568"

def make_pages(count):
    """Pages as the service sends them: compact JSON, '&' in links as \\u0026."""
    link = lambda query: {"href": f"{url}/v1/gateways?limit={page}&{query}{version}"}
    for name in os.listdir(f"{work}/www"):
        os.remove(f"{work}/www/{name}")
    urls = []
    for start in range(0, count, page):
        gateways = []
        for i in range(start, min(count, start + page)):
            gid = f"{i:08x}-8779-4f6a-97be-bfab967eb6bc"
            gateways.append({
                "bgp_asn": 64000 + i % 1000, "bgp_base_cidr": "169.254.0.0/16", "bgp_cer_cidr": "169.254.0.2/30",
                "bgp_zefra_asn": 64990, "bgp_zefra_cidr": "169.254.0.1/30", "bgp_status": "DOWN",
                "created_at": "2027-01-01T20:48:36.097Z",
                "crn": f"crn:v1:zefracloud:public:quillon:us-east:a/{account}::gateway:{gid}",
                "cross_connect_router": "xcr01.dal03", "global": False, "id": gid, "link_status": "DOWN",
                "location_display_name": "Dallas 3", "location_name": "dal03", "metered": False,
                "name": f"bench-{i + 1:05d}", "operational_status": "loa_created", "speed_mbps": 1000,
                "type": "DEDICATED"})
        body = {"first": link(""), "gateways": gateways, "limit": page, "total_count": count}
        if start + page < count:
            body["next"] = link(f"start={start + page}&")
        text = json.dumps(body, separators=(",", ":")).replace("&", "\\u0026")
        with open(f"{work}/www/gateways-{start if start else ''}.json", "w") as out:
            out.write(text)
        urls.append(f"{url}/v1/gateways?limit={page}" + (f"&start={start}" if start else "") + f"&{version}")
    with open(f"{work}/pages.curlrc", "w") as out:
        out.writelines(f'url = "{u}"\n' for u in urls)

def run(command):
    start = time.perf_counter()
    with open(os.devnull, "wb") as sink:
        process = subprocess.Popen(command, stdout=sink)
        _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"bench: {command[0]} failed")
    return wall, usage.ru_utime + usage.ru_stime

def listed(command):
    return subprocess.run(command, capture_output=True, check=True).stdout

load = lambda: os.getloadavg()[0]
print(f"load before {load():.1f}")
for size in map(int, sizes):
    make_pages(size)
    commands = {
        "curl": ["curl", "-sS", "--fail", "--cacert", ca, "-H", f"Authorization: {token}", "-K", f"{work}/pages.curlrc"],
        "json": [qn_cli, "gateways", "--output", "json"],
        "table": [qn_cli, "gateways"],
    }
    names = list(commands)
    got = listed(commands["json"]).count(b'"name": "bench-')
    if got != size:
        sys.exit(f"bench: qn-cli listed {got} gateways, not {size}")
    results = {name: [] for name in names}
    for name in names:
        run(commands[name])
    for round_ in range(runs):
        order = names[round_ % len(names):] + names[:round_ % len(names)]
        for name in order:
            results[name].append(run(commands[name]))
    wall = {n: statistics.median(w for w, _ in results[n]) for n in names}
    cpu = {n: statistics.median(c for _, c in results[n]) for n in names}
    for name in names:
        print(f"{size:6d} {name:5s} wall {wall[name] * 1e3:8.1f} ms  ratio {wall[name] / wall['curl']:5.2f}x   "
              f"cpu {cpu[name] * 1e3:8.1f} ms  ratio {cpu[name] / cpu['curl']:5.2f}x   "
              f"{wall[name] / size * 1e6:5.2f} us/gateway")
print(f"load after {load():.1f}")
PY

#!/bin/sh
# Documents as whole processes against the sandbox, next to curl on the same
# server with the same CA and token:
# - downloads of 16, 64 and 200 MiB: `qn-cli completion-notice` against
#   `curl -o` fetching the same URL;
# - an upload of 64 MiB: `qn-cli completion-notice-update` (a state lookup,
#   then the multipart PUT) against one curl process sending the same two
#   requests (`curl URL --next -F upload=@FILE URL`).
# The two commands run alternately, the first of each round swapped every
# round; medians of QN_BENCH_RUNS runs (default 7) after one warm-up each.
# Prints wall time, peak RSS, system time and minor page faults, qn-cli's
# ratios to curl's, and the machine's load before and after.
# Goals: wall <= 1.2x curl, peak RSS <= 2x curl, and qn-cli's peak RSS the
# same for every document size.
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
RUNS="${QN_BENCH_RUNS:-7}"

. bench/lib/sandbox.sh
bench_require_built qn-cli qn-sandbox zefracloud
bench_require curl python3
start_sandbox
bench_login
bench_plugin_environment

python3 - "$WORK" "$BIN/qn-cli" "$CA" "$TOKEN" "$URL" "$RUNS" <<'PY'
import filecmp, json, os, ssl, statistics, subprocess, sys, time, urllib.request
work, qn_cli, ca, token, url, runs = sys.argv[1:]
runs = int(runs)
version = "version=2019-12-18"
context = ssl.create_default_context(cafile=ca)

def api(method, path, body=None, content_type="application/json"):
    request = urllib.request.Request(f"{url}/v1{path}", data=body, method=method,
                                     headers={"Authorization": token, "Content-Type": content_type})
    with urllib.request.urlopen(request, context=context) as reply:
        return reply.read()

def document(size_mib):
    path = f"{work}/document-{size_mib}.pdf"
    with open(path, "wb") as out:
        out.write(b"%PDF-1.7\n")
        left = size_mib * 2**20 - 9
        while left > 0:
            piece = os.urandom(min(left, 2**20))
            out.write(piece)
            left -= len(piece)
    return path

def awaiting_gateway(name):
    """A gateway that awaits its completion notice: created, its LOA issued, accepted."""
    body = {"name": name, "bgp_asn": 64999, "cross_connect_router": "xcr01.dal03", "location_name": "dal03",
            "speed_mbps": 1000, "type": "DEDICATED"}
    gateway = json.loads(api("POST", f"/gateways?{version}", json.dumps(body).encode()))["id"]
    api("GET", f"/gateways/{gateway}?{version}")
    api("PATCH", f"/gateways/{gateway}?{version}", json.dumps({"operational_status": "loa_accepted"}).encode())
    return gateway

def curl_upload(gateway, path):
    return ["curl", "-sS", "--fail", "--cacert", ca, "-H", f"Authorization: {token}", "-o", "/dev/null",
            f"{url}/v1/gateways/{gateway}?{version}", "--next",
            "-sS", "--fail", "--cacert", ca, "-H", f"Authorization: {token}", "-o", "/dev/null", "-X", "PUT",
            "-F", f"upload=@{path};type=application/octet-stream;filename=completion_notice.pdf",
            f"{url}/v1/gateways/{gateway}/completion_notices?{version}"]

# A child's peak RSS as the kernel reports it to this process starts from the
# size of the process that forked it (the interpreter, some 25 MiB): the
# small GNU time program forks the command instead and reports its own peak.
GNU_TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None

def run(argv, cwd):
    """Wall time (s), peak RSS (bytes), system time (s) and minor faults of one whole process."""
    peak_file = os.path.join(work, "peak-rss")
    if GNU_TIME:
        argv = [GNU_TIME, "-f", "%M", "-o", peak_file] + argv
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, cwd=cwd)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(argv[:3])} failed with status {status}")
    peak_kib = usage.ru_maxrss
    if GNU_TIME:
        with open(peak_file) as f:
            peak_kib = int(f.read().split()[-1])
    return wall, peak_kib * 1024, usage.ru_stime, usage.ru_minflt

def measure(label, commands):
    """commands: name -> function(round) giving (argv, cwd). Alternating runs, medians."""
    names = list(commands)
    for name in names:
        run(*commands[name](-1))  # warm-up: the sandbox's and the page cache's first touches
    samples = {name: [] for name in names}
    for i in range(runs):
        for name in (names if i % 2 == 0 else names[::-1]):
            samples[name].append(run(*commands[name](i)))
    medians = {name: [statistics.median(s[k] for s in samples[name]) for k in range(4)] for name in names}
    base = medians["curl"]
    for name in names:
        wall, rss, sys_time, faults = medians[name]
        print(f"{label:14s} {name:7s} wall {wall*1e3:8.1f} ms {wall/base[0]:5.2f}x   "
              f"peak RSS {rss/2**20:6.1f} MiB {rss/base[1]:5.2f}x   sys {sys_time*1e3:6.1f} ms   "
              f"minor faults {faults:8.0f}")
    return medians

print(f"load before: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f} (1, 5, 15 min); "
      f"medians of {runs} alternating runs")
rss_by_size = {}
for size in (16, 64, 200):
    path = document(size)
    gateway = awaiting_gateway(f"bench-download-{size}")
    subprocess.run(curl_upload(gateway, path), check=True)
    notice = f"{url}/v1/gateways/{gateway}/completion_notices?{version}"
    for name in ("qn-cli", "curl"):
        os.makedirs(f"{work}/{name}-{size}", exist_ok=True)
    medians = measure(f"download {size:3d} MiB", {
        "qn-cli": lambda i: ([qn_cli, "completion-notice", gateway, "--file", f"{work}/qn-cli-{size}"], work),
        "curl": lambda i: (["curl", "-sS", "--fail", "--cacert", ca, "-H", f"Authorization: {token}", "-o",
                            f"{work}/curl-{size}/completion_notice.pdf", notice], work),
    })
    for name in ("qn-cli", "curl"):
        if not filecmp.cmp(path, f"{work}/{name}-{size}/completion_notice.pdf", shallow=False):
            sys.exit(f"bench: {name} wrote other bytes than the document")
    rss_by_size[size] = medians["qn-cli"][1]
    os.remove(path)

path = document(64)
folder = f"{work}/upload"
os.makedirs(folder, exist_ok=True)
os.replace(path, f"{folder}/completion_notice.pdf")
gateways = {name: [awaiting_gateway(f"bench-upload-{name}-{i}") for i in range(runs + 1)] for name in ("qn-cli", "curl")}
measure("upload    64 MiB", {
    "qn-cli": lambda i: ([qn_cli, "completion-notice-update", gateways["qn-cli"][i + 1], "-i", folder], work),
    "curl": lambda i: (curl_upload(gateways["curl"][i + 1], f"{folder}/completion_notice.pdf"), work),
})
print(f"load after: {os.getloadavg()[0]:.2f} {os.getloadavg()[1]:.2f} {os.getloadavg()[2]:.2f}")
print("qn-cli peak RSS by download size: " +
      ", ".join(f"{size} MiB: {rss/2**20:.1f} MiB" for size, rss in rss_by_size.items()))
print("goals: wall <= 1.2x curl, peak RSS <= 2x curl and not growing with the document")
PY

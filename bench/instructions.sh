#!/bin/sh
# Instruction counts under callgrind, which do not depend on the machine's
# load: the empty program, metadata mode, the overview, a usage error and one
# page of the gateway list (50 gateways, --output json, TLS to the sandbox
# included), with a real session; then the first three in Japanese.
# Compares them with bench/baseline.txt and fails when one grew by more than
# QN_BENCH_TOLERANCE percent (default 3); --update writes the counts as the
# new baseline instead.
set -eu
cd "$(dirname "$0")/.."
BASELINE=bench/baseline.txt
TOLERANCE="${QN_BENCH_TOLERANCE:-3}"

BIN="$PWD/${QN_BUILD_DIR:-build}/bin"
. bench/lib/sandbox.sh
bench_require_built qn-cli qn-empty qn-sandbox zefracloud
bench_require valgrind curl python3
# The key exchange is pinned (X25519, as the baseline was taken), on both
# sides: a machine whose OpenSSL configuration prefers another group (P-384
# costs several times the instructions) would otherwise report the
# handshake's cost as the code's.
cat >"$WORK/openssl.cnf" <<'CNF'
openssl_conf = openssl_init
[openssl_init]
ssl_conf = ssl_configuration
[ssl_configuration]
system_default = system_default_settings
[system_default_settings]
Groups = X25519
CNF
export OPENSSL_CONF="$WORK/openssl.cnf"
start_sandbox --page-size 50
bench_login
bench_seed_gateways 50
bench_plugin_environment

# count NAME COMMAND...: one line "NAME INSTRUCTIONS". A usage error
# (a NAME starting with "usage") ends with exit status 2, anything else with 0.
count() {
  name="$1"
  shift
  status=0
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$WORK/$name.log" "$@" >/dev/null 2>&1 || status=$?
  case "$name" in
    usage*) expected=2 ;;
    *) expected=0 ;;
  esac
  if [ "$status" -ne "$expected" ]; then
    echo "bench: $name ended with exit status $status" >&2
    exit 1
  fi
  printf '%s %s\n' "$name" "$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$WORK/$name.log")"
}
{
  count empty "$BIN/qn-empty"
  count metadata "$BIN/qn-cli" SendMetadata
  count overview "$BIN/qn-cli"
  count usage "$BIN/qn-cli" gateways --bogus
  count list-page "$BIN/qn-cli" gateways --output json
  # The same session in Japanese: the plugin's catalogue is inflated and read.
  "$BIN/zefracloud" config --locale ja_JP >/dev/null
  count metadata-ja "$BIN/qn-cli" SendMetadata
  count overview-ja "$BIN/qn-cli"
  count usage-ja "$BIN/qn-cli" gateways --bogus
} >"$WORK/counts.txt"

if [ "${1:-}" = "--update" ]; then
  { echo "# Instructions under callgrind; written by bench/instructions.sh --update"; cat "$WORK/counts.txt"; } >"$BASELINE"
  cat "$BASELINE"
  exit 0
fi
python3 - "$WORK/counts.txt" "$BASELINE" "$TOLERANCE" <<'PY'
import sys
counts = dict(line.split() for line in open(sys.argv[1]))
baseline = dict(line.split() for line in open(sys.argv[2]) if line.strip() and not line.startswith("#"))
tolerance = float(sys.argv[3])
worse = False
empty = int(counts["empty"])
for name, value in counts.items():
    now, before = int(value), int(baseline.get(name, 0))
    change = (now - before) * 100 / before if before else 0.0
    flag = ""
    if before and change > tolerance:
        flag, worse = "  REGRESSION", True
    print(f"{name:10s} {now:>12,d} instructions  baseline {before:>12,d}  {change:+6.1f}%  "
          f"{now / empty:5.2f}x the empty program{flag}")
sys.exit(1 if worse else 0)
PY

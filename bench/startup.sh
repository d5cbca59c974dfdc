#!/bin/sh
# Start-up cost of qn-cli as whole processes: metadata mode, the namespace
# overview and a usage error (a flag the command does not know), with the
# host configured for English (its ids are its texts, so no catalogue is
# read) and for Japanese (the plugin's catalogue is decompressed and read),
# against an empty C++ program built the same way. Prints each mean wall
# time and CPU time (user + system) with its ratio to the empty program; the
# goal is at most 1.3x. On a busy machine the CPU ratio is the steadier of
# the two.
set -eu
cd "$(dirname "$0")/.."
BIN="${QN_BUILD_DIR:-build}/bin"
for exe in qn-cli qn-empty; do
  [ -x "$BIN/$exe" ] || { echo "missing $BIN/$exe: build first (scripts/build)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "hyperfine is not installed" >&2; exit 1; }

RUNS="${QN_BENCH_RUNS:-300}"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export ZEFRACLOUD_CLI=zefracloud
for locale in en_US ja_JP; do
  mkdir -p "$OUT/$locale"
  printf '{\n  "Locale": "%s"\n}\n' "$locale" >"$OUT/$locale/config.json"
  ZEFRACLOUD_CONFIG_HOME="$OUT/$locale" hyperfine -N --warmup 30 --runs "$RUNS" --export-json "$OUT/$locale.json" \
    -n empty "$BIN/qn-empty" \
    -n "metadata-$locale" "$BIN/qn-cli SendMetadata" \
    -n "overview-$locale" "$BIN/qn-cli" \
    -n "usage-$locale" -i "$BIN/qn-cli gateways --bogus" >/dev/null
  python3 bench/report.py "$OUT/$locale.json" empty
done

# Sourced by the benchmarks: a work folder and the sandbox in it, both gone
# on every exit. Needs BIN (the built binaries); `start_sandbox ARGS...`
# starts qn-sandbox with ARGS and sets URL and CA once it serves.
WORK="$(mktemp -d "${TMPDIR:-/tmp}/qn-bench-XXXXXX")"
SANDBOX_PID=""
cleanup() {
  if [ -n "$SANDBOX_PID" ]; then
    kill "$SANDBOX_PID" 2>/dev/null || true
    wait "$SANDBOX_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_sandbox() {
  "$BIN/qn-sandbox" --state-dir "$WORK/sandbox" "$@" >"$WORK/sandbox.log" 2>&1 &
  SANDBOX_PID=$!
  tries=0
  until grep -q '^CA certificate:' "$WORK/sandbox.log" 2>/dev/null; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$SANDBOX_PID" 2>/dev/null; then
      cat "$WORK/sandbox.log" >&2
      echo "bench: the sandbox did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
  URL="$(sed -n 's/^qn-sandbox listening on //p' "$WORK/sandbox.log")"
  CA="$(sed -n 's/^CA certificate: //p' "$WORK/sandbox.log")"
}

# bench_require_built EXECUTABLE...: stops when one of the binaries is not built.
bench_require_built() {
  for exe in "$@"; do
    [ -x "$BIN/$exe" ] || { echo "missing $BIN/$exe: build first (scripts/build)" >&2; exit 1; }
  done
}

# bench_require COMMAND...: stops when one of the tools is not installed.
bench_require() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
  done
}

# bench_login: a session of the host stand-in logged in to the sandbox, with
# qn-cli installed; sets TOKEN and ZEFRACLOUD_CONFIG_HOME.
bench_login() {
  export ZEFRACLOUD_CONFIG_HOME="$WORK/config"
  echo bench | "$BIN/zefracloud" login --sandbox "$WORK/sandbox" -u developer@example.com >/dev/null
  "$BIN/zefracloud" plugin install "$BIN/qn-cli" >/dev/null
  TOKEN="$(sed -n 's/^ *"IAMToken": *"\([^"]*\)".*/\1/p' "$WORK/config/config.json")"
}

# bench_seed_gateways COUNT [FIRST]: creates gateways bench-00001... (or from
# number FIRST on) with one curl process, one request each ("next" resets the
# options, so every request names its own).
bench_seed_gateways() {
  [ "$1" -gt 0 ] || return 0
  first="${2:-1}"
  i="$first"
  while [ "$i" -lt $((first + $1)) ]; do
    [ "$i" -gt "$first" ] && echo "next"
    printf 'url = "%s/v1/gateways?version=2019-12-18"\ncacert = "%s"\nsilent\nshow-error\nfail\n' "$URL" "$CA"
    printf 'header = "Authorization: %s"\nheader = "Content-Type: application/json"\n' "$TOKEN"
    printf 'data = "{\\"name\\":\\"bench-%05d\\",\\"bgp_asn\\":%d,\\"cross_connect_router\\":\\"xcr01.dal03\\",' "$i" $((64000 + i))
    printf '\\"location_name\\":\\"dal03\\",\\"speed_mbps\\":1000,\\"type\\":\\"DEDICATED\\"}"\n'
    printf 'output = "/dev/null"\n'
    i=$((i + 1))
  done >"$WORK/seed.curlrc"
  curl -K "$WORK/seed.curlrc"
}

# qn-cli as the host starts it, against the sandbox.
bench_plugin_environment() {
  export ZEFRACLOUD_QN_API_ENDPOINT="${URL#https://}" SSL_CERT_FILE="$CA" ZEFRACLOUD_CLI=zefracloud
}

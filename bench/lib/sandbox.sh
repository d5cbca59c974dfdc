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

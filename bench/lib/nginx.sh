# Sourced by the benchmarks after sandbox.sh: a static TLS server (nginx from
# Debian, installed here when missing: CI runs no benchmarks) serving files
# of $WORK/www on 127.0.0.1, gone on every exit with the sandbox.
# `start_nginx` sets NGINX_URL (https://127.0.0.1:PORT) and NGINX_CA, and
# serves `GET /v1/gateways?start=S` from www/gateways-S.json (S empty for the
# first page), a gateway's documents from www/v1/gateways/ID/completion_notices
# (or loas) as PDF, and any other path from the file of that name.
NGINX_PID=""
NGINX_BIN=""

bench_require_nginx() {
  NGINX_BIN="$(command -v nginx || true)"
  [ -n "$NGINX_BIN" ] || [ ! -x /usr/sbin/nginx ] || NGINX_BIN=/usr/sbin/nginx
  if [ -z "$NGINX_BIN" ]; then
    echo "bench: installing nginx from Debian" >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends nginx >"$WORK/apt.log" 2>&1 ||
      { cat "$WORK/apt.log" >&2; echo "bench: nginx could not be installed" >&2; exit 1; }
    NGINX_BIN=/usr/sbin/nginx
  fi
}

stop_nginx() {
  if [ -n "$NGINX_PID" ]; then
    kill "$NGINX_PID" 2>/dev/null || true
    wait "$NGINX_PID" 2>/dev/null || true
    NGINX_PID=""
  fi
}
trap 'stop_nginx; cleanup' EXIT

start_nginx() {
  bench_require_nginx
  mkdir -p "$WORK/www" "$WORK/nginx"
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=127.0.0.1 \
    -addext subjectAltName=IP:127.0.0.1 -keyout "$WORK/nginx/key.pem" -out "$WORK/nginx/cert.pem" 2>/dev/null
  NGINX_CA="$WORK/nginx/cert.pem"
  NGINX_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
  NGINX_URL="https://127.0.0.1:$NGINX_PORT"
  cat >"$WORK/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $WORK/nginx/nginx.pid;
error_log $WORK/nginx/error.log;
events { worker_connections 64; }
http {
  access_log off;
  default_type application/json;
  client_body_temp_path $WORK/nginx/body;
  proxy_temp_path $WORK/nginx/proxy;
  fastcgi_temp_path $WORK/nginx/fastcgi;
  uwsgi_temp_path $WORK/nginx/uwsgi;
  scgi_temp_path $WORK/nginx/scgi;
  keepalive_requests 100000;
  sendfile on;
  server {
    listen 127.0.0.1:$NGINX_PORT ssl;
    ssl_certificate $WORK/nginx/cert.pem;
    ssl_certificate_key $WORK/nginx/key.pem;
    root $WORK/www;
    location = /v1/gateways { try_files /gateways-\$arg_start.json =404; }
    location ~ ^/v1/gateways/[^/]+/(completion_notices|loas)\$ { default_type application/pdf; }
  }
}
CONF
  "$NGINX_BIN" -p "$WORK/nginx" -c "$WORK/nginx/nginx.conf" &
  NGINX_PID=$!
  tries=0
  until curl -s -o /dev/null --cacert "$NGINX_CA" "$NGINX_URL/"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ] || ! kill -0 "$NGINX_PID" 2>/dev/null; then
      cat "$WORK/nginx/error.log" >&2 || true
      echo "bench: nginx did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
}

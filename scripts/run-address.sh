#!/usr/bin/env bash
# The backend address that `make run` builds the interface for: the address of the local backend
# it starts (on TELLIMORO_BACKEND_PORT, 54321 unless set). An interface built for another address
# would back nothing up, so a VITE_SUPABASE_URL naming another backend is refused.
#   scripts/run-address.sh "$TELLIMORO_BACKEND_PORT" "$VITE_SUPABASE_URL"
# prints the address, or explains on stderr and exits 1.
set -euo pipefail

port="${1:-54321}"
given="${2:-}"

if ! [[ "$port" =~ ^[0-9]+$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "make run: TELLIMORO_BACKEND_PORT=$port is not a port number (1 to 65535)." >&2
  exit 1
fi
port=$((10#$port))
backend="http://127.0.0.1:$port"

if [ -z "$given" ]; then
  echo "$backend"
  exit 0
fi

# The same backend however it is written: localhost for 127.0.0.1, trailing slashes.
shopt -s extglob
normal="${given%%+(/)}"
normal="${normal/#http:\/\/localhost:/http://127.0.0.1:}"
if [ "$normal" = "$backend" ]; then
  echo "$given"
  exit 0
fi

cat >&2 <<EOF
make run starts the local backend at $backend, but VITE_SUPABASE_URL=$given would build the
interface for another backend, and the program would back nothing up. Leave VITE_SUPABASE_URL
unset (the interface then follows TELLIMORO_BACKEND_PORT), or give both the same port.
EOF
exit 1

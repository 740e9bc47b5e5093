#!/usr/bin/env bash
# Installs what the app needs, builds it and runs it against the local demo
# site (https://localhost:8443), as a throw-away user that trusts the demo's
# own certificate authority. Works without any network.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-debian.sh
bash scripts/build.sh
root="$(mktemp -d /tmp/ardesia-demo.XXXXXX)"
trap 'kill "${site_pid:-0}" 2>/dev/null || true; rm -rf "$root"' EXIT
bash tests/site/make_certs.sh build/test-certs
mkdir -p "$root/home/.pki/nssdb"
certutil -d "sql:$root/home/.pki/nssdb" -N --empty-password
certutil -d "sql:$root/home/.pki/nssdb" -A -t "C,," -n ardesia-demo -i build/test-certs/ca.pem
/usr/bin/python3 tests/site/server.py --port 8443 --certs build/test-certs &
site_pid=$!
for _ in $(seq 100); do  # up to 10 s for the site to listen
  if (exec 3<>/dev/tcp/127.0.0.1/8443) 2>/dev/null; then break; fi
  sleep 0.1
done
runner=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then runner=(xvfb-run -a); fi
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
HOME="$root/home" XDG_CONFIG_HOME="$root/home/.config" XDG_DATA_HOME="$root/home/.local/share" \
  "${runner[@]}" build/ardesia-demo "$@"

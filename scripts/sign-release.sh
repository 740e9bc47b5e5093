#!/usr/bin/env bash
# Signs one release file for the direct-download updater and writes its entry
# into the update manifest the site serves at /download/latest.json.
#
#   scripts/sign-release.sh -k SECRET_KEY -v VERSION -u URL -t TARGET [-m MANIFEST] FILE
#
# The manifest is not signed, so the version goes into the signature: the
# file is signed with `minisign -S` and the trusted comment
# "version:VERSION<TAB>file:NAME", which the app requires to name exactly the
# manifest's version (docs/updates.md). minisign asks for the key's password
# when it has one. FILE.minisig is written beside FILE; MANIFEST (default:
# latest.json beside FILE) gets "version" and platforms[TARGET] = {"url",
# "signature"}. A manifest for another version is started afresh, so every
# target of one release is signed with the same VERSION, one call each.
# TARGET is "windows-x86_64" or "linux-x86_64".
set -euo pipefail

usage() {
  echo "usage: $0 -k SECRET_KEY -v VERSION -u URL -t TARGET [-m MANIFEST] FILE" >&2
  exit 2
}

key="" version="" url="" target="" manifest=""
while getopts "k:v:u:t:m:" option; do
  case "$option" in
    k) key="$OPTARG" ;;
    v) version="$OPTARG" ;;
    u) url="$OPTARG" ;;
    t) target="$OPTARG" ;;
    m) manifest="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -eq 1 ] && [ -n "$key" ] && [ -n "$version" ] && [ -n "$url" ] && [ -n "$target" ] || usage
file="$1"
[ -f "$file" ] || { echo "$file is not a file" >&2; exit 1; }
[ -f "$key" ] || { echo "$key is not a file" >&2; exit 1; }
# Semantic Versioning 2.0.0, as the app reads it; no tab or newline can slip
# into the signed comment.
semver='^(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)\.(0|[1-9][0-9]*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$'
[[ "$version" =~ $semver ]] || { echo "$version is not a semantic version" >&2; exit 1; }
case "$url" in
  https://*) ;;
  *) echo "the URL must be https" >&2; exit 1 ;;
esac
name="$(basename "$file")"
case "$name" in
  *$'\t'* | *$'\n'*) echo "the file name holds a tab or a line break" >&2; exit 1 ;;
esac
manifest="${manifest:-$(dirname "$file")/latest.json}"

command -v minisign >/dev/null || { echo "minisign is missing: run scripts/setup-debian.sh" >&2; exit 1; }
minisign -S -s "$key" -m "$file" -x "$file.minisig" -t "version:$version"$'\t'"file:$name"

/usr/bin/python3 - "$manifest" "$version" "$target" "$url" "$file.minisig" <<'EOF'
import base64
import json
import os
import sys

manifest_path, version, target, url, signature_path = sys.argv[1:]
with open(signature_path, "rb") as f:
    signature = base64.b64encode(f.read()).decode()
manifest = {}
if os.path.exists(manifest_path):
    with open(manifest_path) as f:
        manifest = json.load(f)
if manifest.get("version") != version:
    manifest = {"version": version}
manifest.setdefault("platforms", {})[target] = {"url": url, "signature": signature}
with open(manifest_path + ".new", "w") as f:
    json.dump(manifest, f, indent=2)
    f.write("\n")
os.replace(manifest_path + ".new", manifest_path)
EOF
echo "$file.minisig, $manifest: version $version, $target"

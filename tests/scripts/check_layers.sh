#!/usr/bin/env bash
# Dependencies point one way: editor/ and library/ use widgets/ and core/, widgets/ uses core/,
# core/ uses neither. Fails on any include that points upwards.
set -euo pipefail
cd "$(dirname "$0")/../.."

status=0
check() {
    local folder=$1 forbidden=$2
    local hits
    hits=$(grep -nE "#include +\"(\.\./)?($forbidden)/" "$folder"/*.h "$folder"/*.cpp 2>/dev/null || true)
    if [[ -n "$hits" ]]; then
        echo "$folder/ includes from above it:"
        echo "$hits"
        status=1
    fi
}

check core "widgets|editor|library"
check widgets "editor|library"
check library "editor"
exit $status

#!/usr/bin/env bash
# Installs what is missing, builds and starts Medvale on the embedded database of this machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
exec build/bin/medvale "$@"

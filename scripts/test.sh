#!/usr/bin/env bash
# Installs what is missing, builds, starts a throwaway PostgreSQL and runs every test on both backends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
# Let ccache reuse objects built in another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
bash scripts/with-throwaway-postgres.sh \
  ctest --test-dir build --output-on-failure --no-tests=error -j2 "$@"

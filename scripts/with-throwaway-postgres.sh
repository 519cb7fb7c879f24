#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL 15 server: a fresh cluster in a temporary folder, on the
# loopback address only, a random port and password, fsync off (on with MEDVALE_PG_DURABLE=1, for
# benchmarks). The command finds the server in
# MEDVALE_TEST_PG (postgresql://role:password@127.0.0.1:port). The server is stopped and its folder
# removed when the command ends, whether it passed or failed.
#   usage: scripts/with-throwaway-postgres.sh COMMAND [ARGS...]
set -euo pipefail

pgbin=/usr/lib/postgresql/15/bin
[ -x "$pgbin/initdb" ] || { echo "PostgreSQL 15 is not installed (run scripts/install-deps.sh)" >&2; exit 1; }

run_as=()
if [ "$(id -u)" -eq 0 ]; then
  run_as=(runuser -u postgres --)
fi

workdir=$(mktemp -d /tmp/medvale-pg.XXXXXX)
chmod 700 "$workdir"
[ ${#run_as[@]} -gt 0 ] && chown postgres: "$workdir"
datadir="$workdir/data"
password=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
role=medvale_test

cleanup() {
  "${run_as[@]}" "$pgbin/pg_ctl" -D "$datadir" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

printf '%s\n' "$password" > "$workdir/pwfile"
[ ${#run_as[@]} -gt 0 ] && chown postgres: "$workdir/pwfile"
"${run_as[@]}" "$pgbin/initdb" -D "$datadir" -U "$role" --pwfile="$workdir/pwfile" \
  --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$workdir/initdb.log" 2>&1 \
  || { cat "$workdir/initdb.log" >&2; exit 1; }
rm -f "$workdir/pwfile"

durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
[ "${MEDVALE_PG_DURABLE:-}" = 1 ] && durability=""

started=""
for attempt in 1 2 3 4 5 6 7 8; do
  port=$(( 20000 + $(od -An -tu2 -N2 /dev/urandom | tr -d ' ') % 40000 ))
  if "${run_as[@]}" "$pgbin/pg_ctl" -D "$datadir" -l "$workdir/server.log" -w -t 30 start \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $workdir $durability -c max_connections=200" \
      >/dev/null 2>&1; then
    started=yes
    break
  fi
done
[ -n "$started" ] || { echo "The throwaway PostgreSQL did not start:" >&2; cat "$workdir/server.log" >&2; exit 1; }

export MEDVALE_TEST_PG="postgresql://$role:$password@127.0.0.1:$port"
echo "Throwaway PostgreSQL 15 on 127.0.0.1:$port"
status=0
"$@" || status=$?
exit $status

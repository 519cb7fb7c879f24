#!/usr/bin/env bash
# Shows two OS users of the clinic's group working on one embedded database at the same time, as on
# an installed system: a base folder owned by a group, group-writable and set-group-id, and two
# throwaway users in that group who each register visits from their own desk at the same moment.
# Both must save without a permission error, each must see the other's rows, and every file in the
# folder must stay in the group. The users, the group and the folder are removed afterwards.
# Run by hand as root after a build:   bash scripts/two-os-users.sh [BUILD_DIR] [VISITS_PER_USER]
set -euo pipefail

[ "$(id -u)" -eq 0 ] || { echo "Run as root: it creates and removes two OS users." >&2; exit 1; }
build=$(realpath "${1:-build}")
visits=${2:-50}
admin="$build/bin/medvale-admin"
desk="$build/bin/medvale_visit_worker"
for program in "$admin" "$desk"; do
  [ -x "$program" ] || { echo "$program is missing: build first (cmake --build $build)." >&2; exit 1; }
done

suffix=$$
group="mdvgrp$suffix"
users=("mdvdeska$suffix" "mdvdeskb$suffix")
base=$(mktemp -d /tmp/medvale-two-users.XXXXXX)

cleanup() {
  for user in "${users[@]}"; do userdel "$user" >/dev/null 2>&1 || true; done
  groupdel "$group" >/dev/null 2>&1 || true
  rm -rf "$base"
}
trap cleanup EXIT INT TERM

groupadd "$group"
for user in "${users[@]}"; do useradd --no-create-home --shell /usr/sbin/nologin -G "$group" "$user"; done
# The folder as the package's install script leaves /var/lib/medvale.
chgrp "$group" "$base"
chmod 2770 "$base"
chmod o+x "$build" "$build/bin" 2>/dev/null || true

# Runs a command as one of the throwaway users, with the umask of a desktop login.
as_user() {
  local user=$1
  shift
  runuser -u "$user" -- sh -c 'umask 022; exec "$@"' sh "$@"
}

echo "== ${users[0]} creates the database and fills the demo clinic"
password=$(od -An -tx1 -N12 /dev/urandom | tr -d ' \n')
printf '%s\n' "$password" | as_user "${users[0]}" "$admin" --base-folder "$base" init
as_user "${users[0]}" "$admin" --base-folder "$base" demo

echo "== both users register $visits visits each at the same time"
database="$base/MedvaleData.sqlite"
as_user "${users[0]}" "$desk" sqlite "$database" DESK-A "$visits" &
first=$!
as_user "${users[1]}" "$desk" sqlite "$database" DESK-B "$visits" &
second=$!
failed=0
wait "$first" || failed=1
wait "$second" || failed=1
[ "$failed" -eq 0 ] || { echo "FAILED: a desk could not save its visits" >&2; exit 1; }

echo "== each user counts the visits of both desks"
for user in "${users[@]}"; do
  count=$(as_user "$user" "$admin" --base-folder "$base" check | awk '$1 == "phistory" {print $2}')
  echo "$user sees $count visits"
  [ "$count" = "$((2 * visits))" ] || { echo "FAILED: $user sees $count visits, not $((2 * visits))" >&2; exit 1; }
done

echo "== the files of the base folder"
ls -la "$base"
outside=$(find "$base" -mindepth 1 ! -group "$group" -print)
[ -z "$outside" ] || { echo "FAILED: files outside the group: $outside" >&2; exit 1; }
unwritable=$(find "$base" -mindepth 1 -name 'MedvaleData.sqlite*' ! -perm -g+w -print)
[ -z "$unwritable" ] || { echo "FAILED: database files the group cannot write: $unwritable" >&2; exit 1; }
echo "PASSED: two OS users of one group saved $((2 * visits)) visits on one embedded database."

#!/usr/bin/env bash
# A private PostgreSQL server for the tests: a cluster in a temporary folder,
# listening only on a Unix socket in that folder, with the superuser
# `quorvane` trusted on that socket. Usage:
#   pg-test-server.sh start LINK   makes the cluster, starts it, points LINK at its folder
#   pg-test-server.sh stop LINK    stops it and removes the folder and LINK
# Without PostgreSQL's server programs, `start` leaves LINK absent and the
# tests that need a server skip, saying why.
set -euo pipefail

action=${1:?start or stop}
link=${2:?the link that names the server folder}

bin=""
for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [[ -x $candidate/initdb && -x $candidate/pg_ctl ]]; then
    bin=$candidate
    break
  fi
done

# PostgreSQL refuses to run as root; root runs it as `nobody`.
as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u nobody -- "$@"
  else
    "$@"
  fi
}

case $action in
start)
  rm -f "$link"
  if [[ -z $bin ]]; then
    echo "PostgreSQL's server programs are not installed; the tests on PostgreSQL will skip."
    exit 0
  fi
  folder=$(mktemp -d /tmp/quorvane-pg.XXXXXX)
  if [[ $(id -u) -eq 0 ]]; then
    chown nobody "$folder"
  fi
  as_owner "$bin/initdb" -D "$folder/data" -U quorvane --auth=trust --encoding=UTF8 --locale=C.UTF-8 >"$folder/initdb.log" 2>&1 || {
    cat "$folder/initdb.log"
    exit 1
  }
  # A server for tests only: nothing to keep after a crash, so no flushes.
  as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w -t 60 \
    -o "-k $folder -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
    start >/dev/null || {
    cat "$folder/server.log"
    exit 1
  }
  ln -s "$folder" "$link"
  echo "PostgreSQL for the tests runs on the socket in $folder"
  ;;
stop)
  if [[ -L $link ]]; then
    folder=$(readlink "$link")
    if [[ -n $bin && -d $folder/data ]]; then
      as_owner "$bin/pg_ctl" -D "$folder/data" -m fast -w stop >/dev/null || true
    fi
    rm -f "$link"
    case $folder in
    /tmp/quorvane-pg.*) rm -rf "$folder" ;;
    esac
  fi
  ;;
*)
  echo "usage: $0 start|stop LINK" >&2
  exit 2
  ;;
esac

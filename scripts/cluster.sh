#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# A throw-away three-node MariaDB Galera cluster on this machine, for trying and testing a shared
# model: every node listens on 127.0.0.1 only (client port, group port, IST port, rsync SST port,
# all free ports picked at start) and on a socket in its own data folder below DIR.
#
#   bash scripts/cluster.sh start [DIR]   start the nodes, wait until all three are synced
#   bash scripts/cluster.sh stop [DIR]    stop them and remove DIR
#   bash scripts/cluster.sh kill N [DIR]  kill node N as a crash would (SIGKILL)
#   bash scripts/cluster.sh rejoin N [DIR]  start node N again, wait until it is synced
#
# DIR defaults to /tmp/tavolin-cluster and must not exist at start. After start it holds
# cluster.env (to source: TAVOLIN_CLUSTER_CONNECT_1..3, one connection string per node, and the
# ports) and odbc.ini (data sources tavolin_node1..3). Run as root, the servers run as the mysql
# user. The database "tavolin" exists on every node; the socket connection is root's own.
set -euo pipefail

case "${1:-}" in
  kill | rejoin) NODE=${2:-}; CLUSTER_DIR=${3:-/tmp/tavolin-cluster} ;;
  *) CLUSTER_DIR=${2:-/tmp/tavolin-cluster} ;;
esac
GALERA=${GALERA_PROVIDER:-/usr/lib/galera/libgalera_smm.so}

_cluster_as() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u mysql -- "$@"; else "$@"; fi
}

# Twelve distinct free TCP ports on the loopback address.
_cluster_ports() {
  python3 - <<'PY'
import socket
held = []
for _ in range(12):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    held.append(s)
print(" ".join(str(s.getsockname()[1]) for s in held))
PY
}

_cluster_client() {
  local node=$1
  shift
  mariadb --no-defaults --socket="$CLUSTER_DIR/node$node/mysqld.sock" -u root "$@"
}

_cluster_status() {
  _cluster_client "$1" -N -B -e "SHOW STATUS LIKE '$2'" 2>/dev/null | cut -f2
}

# Starts node $1 (further arguments go to the server) and waits until it is synced.
_cluster_node_start() {
  local n=$1
  shift
  local ports members dir="$CLUSTER_DIR/node$n" base=$(((n - 1) * 4))
  read -r -a ports <"$CLUSTER_DIR/ports"
  members=$(cat "$CLUSTER_DIR/members")
  _cluster_as /usr/sbin/mariadbd --no-defaults --datadir="$dir/data" \
    --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" --log-error="$dir/server.log" \
    --bind-address=127.0.0.1 --port="${ports[base]}" --innodb-buffer-pool-size=64M \
    --binlog-format=ROW --default-storage-engine=InnoDB --innodb-autoinc-lock-mode=2 \
    --wsrep-on=ON --wsrep-provider="$GALERA" --wsrep-cluster-name=tavolin \
    --wsrep-node-name="node$n" --wsrep-node-address="127.0.0.1:${ports[base + 1]}" \
    --wsrep-cluster-address="gcomm://$members" \
    --wsrep-provider-options="gmcast.listen_addr=tcp://127.0.0.1:${ports[base + 1]};ist.recv_addr=127.0.0.1:${ports[base + 2]};gcache.size=64M" \
    --wsrep-sst-method=rsync --wsrep-sst-receive-address="127.0.0.1:${ports[base + 3]}" \
    "$@" >/dev/null 2>&1 &
  echo $! >"$dir/launcher.pid"
  # Each node joins a running, synced cluster; the first one must be up before the others.
  local i
  for i in $(seq 1 240); do
    [ "$(_cluster_status "$n" wsrep_local_state_comment)" != Synced ] || return 0
    kill -0 "$(cat "$dir/launcher.pid")" 2>/dev/null || break
    sleep 0.5
  done
  tail -n 30 "$dir/server.log" >&2 || true
  echo "cluster: node $n did not join" >&2
  return 1
}

cluster_kill() {
  local pid
  pid=$(cat "$CLUSTER_DIR/node$NODE/mysqld.pid")
  kill -9 "$pid"
  while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  rm -f "$CLUSTER_DIR/node$NODE/mysqld.pid"
}

cluster_rejoin() {
  _cluster_node_start "$NODE"
}

cluster_start() {
  [ -f "$GALERA" ] || { echo "cluster: $GALERA not found (package galera-4)" >&2; return 1; }
  command -v rsync >/dev/null || { echo "cluster: rsync not found (package rsync)" >&2; return 1; }
  if [ -e "$CLUSTER_DIR" ]; then
    echo "cluster: $CLUSTER_DIR exists (a cluster running there? stop it first)" >&2
    return 1
  fi
  mkdir -p "$CLUSTER_DIR"
  chmod 755 "$CLUSTER_DIR"
  local ports
  read -r -a ports <<<"$(_cluster_ports)"
  local members="" n
  for n in 1 2 3; do
    members+="${members:+,}127.0.0.1:${ports[(n - 1) * 4 + 1]}"
  done
  {
    for n in 1 2 3; do
      local base=$(((n - 1) * 4))
      echo "export TAVOLIN_CLUSTER_PORT_$n=${ports[base]}"
      echo "export TAVOLIN_CLUSTER_SOCKET_$n=$CLUSTER_DIR/node$n/mysqld.sock"
      echo "export TAVOLIN_CLUSTER_CONNECT_$n='Driver=MariaDB Unicode;Socket=$CLUSTER_DIR/node$n/mysqld.sock;Database=tavolin;User=root;Password=;'"
    done
  } >"$CLUSTER_DIR/cluster.env"
  : >"$CLUSTER_DIR/odbc.ini"
  for n in 1 2 3; do
    printf '[tavolin_node%s]\nDriver=MariaDB Unicode\nSocket=%s\nDatabase=tavolin\nUser=root\n\n' \
      "$n" "$CLUSTER_DIR/node$n/mysqld.sock" >>"$CLUSTER_DIR/odbc.ini"
  done

  echo "${ports[*]}" >"$CLUSTER_DIR/ports"
  echo "$members" >"$CLUSTER_DIR/members"
  for n in 1 2 3; do
    local dir="$CLUSTER_DIR/node$n"
    mkdir -p "$dir"
    [ "$(id -u)" -ne 0 ] || chown mysql "$dir"
    # Only the first node needs system tables: the others receive the whole data folder by SST.
    if [ "$n" -eq 1 ] && ! _cluster_as mariadb-install-db --no-defaults --datadir="$dir/data" \
          --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1; then
      cat "$dir/install.log" >&2; echo "cluster: mariadb-install-db failed" >&2; return 1
    fi
    [ "$n" -eq 1 ] || { mkdir -p "$dir/data"; [ "$(id -u)" -ne 0 ] || chown mysql "$dir/data"; }
    local first=()
    [ "$n" -ne 1 ] || first=(--wsrep-new-cluster)
    _cluster_node_start "$n" "${first[@]}" || return 1
    [ "$n" -ne 1 ] || _cluster_client 1 -e 'CREATE DATABASE IF NOT EXISTS tavolin'
  done
  if [ "$(_cluster_status 3 wsrep_cluster_size)" != 3 ] ||
     [ "$(_cluster_status 3 wsrep_ready)" != ON ]; then
    echo "cluster: the nodes did not form one cluster of 3" >&2; return 1
  fi
  echo "cluster: three nodes synced in $CLUSTER_DIR (client ports ${ports[0]} ${ports[4]} ${ports[8]})"
}

cluster_stop() {
  [ -d "$CLUSTER_DIR" ] || return 0
  local n pid
  # The last node first, so that node 1 leaves last and its state is the newest.
  for n in 3 2 1; do
    pid=$(cat "$CLUSTER_DIR/node$n/mysqld.pid" 2>/dev/null ||
          cat "$CLUSTER_DIR/node$n/launcher.pid" 2>/dev/null || true)
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    local i
    for i in $(seq 1 120); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.5
    done
  done
  rm -rf "$CLUSTER_DIR"
}

case "${1:-}" in
  start) cluster_start || { cluster_stop; exit 1; } ;;
  stop) cluster_stop ;;
  kill) cluster_kill ;;
  rejoin) cluster_rejoin ;;
  *) echo "usage: bash scripts/cluster.sh start|stop [DIR] | kill|rejoin N [DIR]" >&2; exit 2 ;;
esac

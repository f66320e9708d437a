# SPDX-License-Identifier: Apache-2.0
# Throw-away database servers for the tests, sourced by scripts/test-servers.sh (and usable by
# hand: `source scripts/servers.sh; start_postgres; start_mariadb; ...; stop_servers`).
# Each server lives in a temporary folder, listens only on a socket there (never on TCP), runs
# as an unprivileged user when the caller is root, and is stopped and removed by stop_servers,
# which the caller traps on EXIT. On success a start function exports the superuser's
# connection string ODELIX_PG_CONNECT or ODELIX_MARIADB_CONNECT, and one per role of a shared
# project in the database "tavolin": ODELIX_{PG,MARIADB}_{OWNER,TRAINER,RATER}_CONNECT (owner:
# creates the tables; trainer: changes the counts; rater: SELECT only). The roles are no
# superusers and log in with a password made up at start, which is never printed. On failure
# a start function prints why and returns 1.

SERVERS_WORK=${SERVERS_WORK:-}
_servers_pg_bin=""
_servers_pg_as=()
_servers_my_pid=""

_servers_workdir() {
  if [ -z "$SERVERS_WORK" ]; then
    SERVERS_WORK=$(mktemp -d /tmp/tavolin-servers-XXXXXX)
    chmod 755 "$SERVERS_WORK"
  fi
}

# Runs a command as the given user when the caller is root, else as the caller.
# A password for one run: 24 random letters and digits.
_servers_password() {
  python3 -c 'import secrets, string; a = string.ascii_letters + string.digits; print("".join(secrets.choice(a) for _ in range(24)))'
}

# Shows a log on standard error with every password in it masked.
_servers_masked() {
  sed -E "s/(PASSWORD|IDENTIFIED BY) '[^']*'/\1 '***'/g" "$1" >&2
}

_servers_as() {
  local user=$1
  shift
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$user" -- "$@"; else "$@"; fi
}

start_postgres() {
  _servers_pg_bin=${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
  if [ -z "$_servers_pg_bin" ] || [ ! -x "$_servers_pg_bin/initdb" ]; then
    echo "servers: initdb not found (package postgresql)" >&2; return 1
  fi
  if [ ! -e /usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so ]; then
    echo "servers: odbc-postgresql is not installed" >&2; return 1
  fi
  # The server refuses to run as root: then the cluster belongs to the postgres user.
  if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
    echo "servers: running as root and there is no postgres user" >&2; return 1
  fi
  _servers_workdir
  local dir="$SERVERS_WORK/pg"
  mkdir -p "$dir"
  [ "$(id -u)" -ne 0 ] || chown postgres "$dir"
  local port=$((20000 + RANDOM % 20000))
  if ! _servers_as postgres "$_servers_pg_bin/initdb" -D "$dir/data" -U postgres --auth=trust \
        -E UTF8 --locale=C >"$dir/initdb.log" 2>&1; then
    cat "$dir/initdb.log" >&2; echo "servers: initdb failed" >&2; return 1
  fi
  # The superuser comes in by the socket's trust, every other role with its password.
  printf 'local all postgres trust\nlocal all all scram-sha-256\n' >"$dir/data/pg_hba.conf"
  if ! _servers_as postgres "$_servers_pg_bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
        -t 60 -o "-c listen_addresses='' -k $dir -p $port" start >/dev/null 2>&1; then
    cat "$dir/server.log" >&2 || true; echo "servers: PostgreSQL did not start" >&2; return 1
  fi
  export ODELIX_PG_CONNECT="Driver=PostgreSQL Unicode;Servername=$dir;Port=$port;Database=postgres;Username=postgres;"
  # The roles of a shared project: the owner makes the tables in its own database; what the
  # owner makes there, the trainer may change and the rater may read.
  local role password sql="" psql=("$_servers_pg_bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres)
  for role in owner trainer rater; do
    password=$(_servers_password)
    sql+="CREATE ROLE tavolin_$role LOGIN PASSWORD '$password';"
    export "ODELIX_PG_${role^^}_CONNECT=Driver=PostgreSQL Unicode;Servername=$dir;Port=$port;Database=tavolin;Username=tavolin_$role;Password=$password;"
  done
  if ! _servers_as postgres "${psql[@]}" -d postgres -c "$sql" -c "CREATE DATABASE tavolin OWNER tavolin_owner" \
      >/dev/null 2>"$dir/roles.log" ||
     ! _servers_as postgres "${psql[@]}" -d tavolin \
      -c "REVOKE ALL ON SCHEMA public FROM PUBLIC" \
      -c "GRANT ALL ON SCHEMA public TO tavolin_owner" \
      -c "GRANT USAGE, CREATE ON SCHEMA public TO tavolin_trainer" \
      -c "GRANT USAGE ON SCHEMA public TO tavolin_rater" \
      -c "ALTER DEFAULT PRIVILEGES FOR ROLE tavolin_owner IN SCHEMA public GRANT SELECT, INSERT, UPDATE, DELETE ON TABLES TO tavolin_trainer" \
      -c "ALTER DEFAULT PRIVILEGES FOR ROLE tavolin_owner IN SCHEMA public GRANT USAGE, SELECT ON SEQUENCES TO tavolin_trainer" \
      -c "ALTER DEFAULT PRIVILEGES FOR ROLE tavolin_owner IN SCHEMA public GRANT SELECT ON TABLES TO tavolin_rater" \
      >/dev/null 2>>"$dir/roles.log"; then
    _servers_masked "$dir/roles.log"; echo "servers: the PostgreSQL roles could not be made" >&2; return 1
  fi
  echo "servers: PostgreSQL on socket $dir port $port"
}

start_mariadb() {
  if ! command -v mariadbd >/dev/null 2>&1 && [ ! -x /usr/sbin/mariadbd ]; then
    echo "servers: mariadbd not found (package mariadb-server)" >&2; return 1
  fi
  if [ ! -e /usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so ]; then
    echo "servers: odbc-mariadb is not installed" >&2; return 1
  fi
  local user
  user=$(id -un)
  if [ "$(id -u)" -eq 0 ]; then
    id mysql >/dev/null 2>&1 || { echo "servers: running as root and there is no mysql user" >&2; return 1; }
    user=mysql
  fi
  _servers_workdir
  local dir="$SERVERS_WORK/my"
  mkdir -p "$dir"
  [ "$(id -u)" -ne 0 ] || chown mysql "$dir"
  if ! _servers_as "$user" mariadb-install-db --no-defaults --datadir="$dir/data" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1; then
    cat "$dir/install.log" >&2; echo "servers: mariadb-install-db failed" >&2; return 1
  fi
  _servers_as "$user" /usr/sbin/mariadbd --no-defaults --datadir="$dir/data" \
    --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" --skip-networking \
    --log-error="$dir/server.log" --innodb-buffer-pool-size=64M >/dev/null 2>&1 &
  _servers_my_pid=$!
  local i
  for i in $(seq 1 120); do
    if mariadb --no-defaults --socket="$dir/mysqld.sock" -u root -e 'SELECT 1' >/dev/null 2>&1; then
      break
    fi
    if ! kill -0 "$_servers_my_pid" 2>/dev/null; then break; fi
    sleep 0.5
  done
  if ! mariadb --no-defaults --socket="$dir/mysqld.sock" -u root \
        -e 'CREATE DATABASE IF NOT EXISTS tavolin' >/dev/null 2>&1; then
    cat "$dir/server.log" >&2 || true; echo "servers: MariaDB did not start" >&2; return 1
  fi
  export ODELIX_MARIADB_CONNECT="Driver=MariaDB Unicode;Socket=$dir/mysqld.sock;Database=tavolin;User=root;Password=;"
  # MariaDB has no table owners: the owner and the trainer hold the rights that make and change
  # the tables (the owner also DROP, which undoes a creation that failed half-way), the rater
  # SELECT.
  local role password sql=""
  for role in owner trainer rater; do
    password=$(_servers_password)
    sql+="CREATE USER tavolin_$role@localhost IDENTIFIED BY '$password';"
    export "ODELIX_MARIADB_${role^^}_CONNECT=Driver=MariaDB Unicode;Socket=$dir/mysqld.sock;Database=tavolin;User=tavolin_$role;Password=$password;"
  done
  sql+="GRANT SELECT, CREATE, INDEX, INSERT, UPDATE, DELETE, DROP ON tavolin.* TO tavolin_owner@localhost;"
  sql+="GRANT SELECT, CREATE, INDEX, INSERT, UPDATE, DELETE ON tavolin.* TO tavolin_trainer@localhost;"
  sql+="GRANT SELECT ON tavolin.* TO tavolin_rater@localhost;"
  if ! mariadb --no-defaults --socket="$dir/mysqld.sock" -u root -e "$sql" >/dev/null 2>"$dir/roles.log"; then
    _servers_masked "$dir/roles.log"; echo "servers: the MariaDB users could not be made" >&2; return 1
  fi
  echo "servers: MariaDB on socket $dir/mysqld.sock"
}

stop_servers() {
  if [ -n "$_servers_pg_bin" ] && [ -d "$SERVERS_WORK/pg/data" ]; then
    _servers_as postgres "$_servers_pg_bin/pg_ctl" -D "$SERVERS_WORK/pg/data" -m immediate -w \
      stop >/dev/null 2>&1 || true
  fi
  if [ -n "$_servers_my_pid" ]; then
    # The server started above, by the id in its pid file (the launcher's when there is none);
    # it answers SIGTERM with a clean shutdown.
    local pid
    pid=$(cat "$SERVERS_WORK/my/mysqld.pid" 2>/dev/null || echo "$_servers_my_pid")
    kill "$pid" 2>/dev/null || true
    wait "$_servers_my_pid" 2>/dev/null || true
    _servers_my_pid=""
  fi
  [ -z "$SERVERS_WORK" ] || rm -rf "$SERVERS_WORK"
  SERVERS_WORK=""
}

#!/usr/bin/env bash
# Packs the build that the tests made into the Debian package, checks it with
# lintian, installs it with apt-get, and uses it as a firm would: as an ordinary
# user (nobody, under root) with an empty environment, so the programs find
# their resources under /usr/share/heatcharge by themselves. Tries the shipped
# examples (crontab lines, systemd units, PostgreSQL set-up on a private
# server), then purges the package and proves that no file of it is left and
# the users' data folders are untouched. Any failure fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
say() { echo "package_check: $*"; }
fail() {
  echo "package_check: FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d /tmp/heatcharge-package.XXXXXX)
chmod 755 "$work"
home=$work/home
pgdir=$work/pg
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
installed_here=no

# The user the programs run as, with nothing in the environment but these.
user_env=(env -i "HOME=$home" PATH=/usr/bin:/bin LANG=C.UTF-8)
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups "${user_env[@]}")
  as_pg=(runuser -u postgres --)
else
  as_user=("${user_env[@]}")
  as_pg=()
fi

cleanup() {
  [ -f "$pgdir/data/postmaster.pid" ] && "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -m fast -w stop >/dev/null 2>&1
  [ "$installed_here" = yes ] && DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq heatcharge >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# --- the package ------------------------------------------------------------
deb=$(scripts/package.sh | tail -n 1)
say "built $deb"
dpkg-deb -I "$deb"
outside=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v -E '^\./((usr|etc)/.*)?$' || true)
[ -z "$outside" ] || fail "files outside /usr and /etc: $outside"

# Errors fail; the tags that remain are explained in packaging/README.md.
lintian --fail-on error --display-info "$deb" >"$work/lintian.txt" 2>&1 \
  || { cat "$work/lintian.txt"; fail "lintian reports errors"; }
grep -v 'running with root privileges' "$work/lintian.txt" || true
say "lintian: no errors"

# --- install ----------------------------------------------------------------
installed_here=yes
(cd "$(dirname "$deb")" && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq ./heatcharge_*.deb >/dev/null) \
  || fail "apt-get install"
dpkg -L heatcharge >"$work/files"
mkdir -p "$home"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$home"
chmod 700 "$home"
examples=/usr/share/doc/heatcharge/examples
data=$home/data

# --- heatcharge-batch --help ------------------------------------------------
"${as_user[@]}" /usr/bin/heatcharge-batch --help >"$work/help.txt" || fail "heatcharge-batch --help"
for command in backup import-payments import-arrears late-fees sms-send verify "export customers" "export ledger"; do
  grep -q "^  $command" "$work/help.txt" || fail "heatcharge-batch --help does not list $command"
  zcat /usr/share/man/man1/heatcharge-batch.1.gz | grep -q -- "$command" \
    || fail "man heatcharge-batch does not list $command"
done
say "heatcharge-batch --help lists every command, and so does its manual page"
"${as_user[@]}" /usr/bin/heatcharge-web --version | grep -q '^heatcharge-web ' || fail "heatcharge-web --version"
zcat /usr/share/man/man1/heatcharge-web.1.gz | grep -q 'listen' || fail "man heatcharge-web"
say "heatcharge-web starts and tells its version"

# --- heatcharge to its log-in window ----------------------------------------
# Offscreen, on a 1280x1024 screen (the default 800x600 one draws the
# resolution warning over the log-in window). Qt's painting log names every
# window it flushes to the screen: a flush of Tlogin is the log-in window shown.
echo '{"screens":[{"name":"counter","x":0,"y":0,"width":1280,"height":1024,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' \
  >"$work/screen.json"
"${as_user[@]}" "QT_QPA_PLATFORM=offscreen:configfile=$work/screen.json" QT_LOGGING_RULES=qt.widgets.painting=true \
  /usr/bin/heatcharge --data "$data" >"$work/heatcharge.log" 2>&1 &
gui=$!
reached=no
for _ in $(seq 1 120); do
  if grep -q 'Flushing .* of hc::Tlogin(' "$work/heatcharge.log"; then reached=yes; break; fi
  kill -0 "$gui" 2>/dev/null || break
  sleep 0.5
done
kill "$gui" 2>/dev/null || true
wait "$gui" 2>/dev/null || true
[ "$reached" = yes ] || { grep -v '^qt.widgets.painting' "$work/heatcharge.log" | tail -n 20; fail "heatcharge did not reach its log-in window"; }
[ -f "$data/gn.db" ] || fail "heatcharge made no database in the new data folder"
say "heatcharge reached its log-in window; the new data folder has its database"

# --- heatcharge-batch backup, and the crontab lines ------------------------
# The password in a file only its user reads, as the examples keep it.
"${as_user[@]}" sh -c 'install -d -m 700 ~/.config/heatcharge && install -m 600 /dev/null ~/.config/heatcharge/batch.env && echo HEATCHARGE_PASSWORD=123 > ~/.config/heatcharge/batch.env'
"${as_user[@]}" sh -c '. ~/.config/heatcharge/batch.env && export HEATCHARGE_PASSWORD && exec /usr/bin/heatcharge-batch backup "$1" --operator admin --data "$2"' \
  sh "$home/backup.db" "$data" || fail "heatcharge-batch backup"
[ "$(sqlite3 "$home/backup.db" 'pragma integrity_check')" = ok ] || fail "the backup is not a sound database"
say "heatcharge-batch backup wrote a sound copy"

# Each job line as cron runs it (sh, \% read as %), acting as admin: a new
# company has no operator 定时任务 yet.
today=$(date +%F)
while IFS= read -r line; do
  job=$(printf '%s\n' "$line" | sed -E 's/^([^ ]+ +){5}//; s/\\%/%/g; s/定时任务/admin/g')
  rc=0
  "${as_user[@]}" "HEATCHARGE_HOME=$data" sh -c "$job" >"$work/job.txt" 2>&1 || rc=$?
  cat "$work/job.txt"
  # 1 is the program's own refusal (a new company has no SMS account).
  [ "$rc" -le 1 ] || fail "crontab line failed ($rc): $job"
done < <(grep -E '^[0-9*]' "$examples/crontab")
[ -f "$home/heatcharge-backup/gn-$today.db" ] || fail "the crontab backup line wrote no backup"
say "crontab lines run"

# --- systemd units ----------------------------------------------------------
systemd-analyze verify "$examples"/*.service "$examples"/*.timer >"$work/verify.txt" 2>&1 \
  || { cat "$work/verify.txt"; fail "systemd-analyze verify"; }
[ ! -s "$work/verify.txt" ] || { cat "$work/verify.txt"; fail "systemd-analyze verify warns"; }
rm -rf "$home/heatcharge-backup"
start=$(sed -n 's/^ExecStart=//p' "$examples/heatcharge-backup.service" | sed "s|%h|$home|g; s/%%/%/g; s/定时任务/admin/g")
"${as_user[@]}" "HEATCHARGE_HOME=$data" HEATCHARGE_PASSWORD=123 sh -c "$start" || fail "the backup service's command"
[ -f "$home/heatcharge-backup/gn-$today.db" ] || fail "the backup service wrote no backup"
say "systemd units verify; the backup service's command runs"

# --- network mode: the PostgreSQL set-up on a private server ---------------
mkdir -p "$pgdir"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$pgdir"
"${as_pg[@]}" "$pgbin/initdb" -D "$pgdir/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$pgdir/initdb.log" 2>&1 \
  || { cat "$pgdir/initdb.log"; fail initdb; }
# The superuser on the socket, and the example's line for the counters, here
# for this machine's own address.
{
  echo 'local all postgres trust'
  grep -E '^host' "$examples/pg_hba.conf" | awk '{ $4 = "127.0.0.1/32"; print }'
} | "${as_pg[@]}" tee "$pgdir/data/pg_hba.conf" >/dev/null
port=
for _ in 1 2 3 4 5; do
  try=$((20000 + RANDOM % 30000))
  if "${as_pg[@]}" "$pgbin/pg_ctl" -D "$pgdir/data" -l "$pgdir/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -p $try -c unix_socket_directories=$pgdir -c fsync=off" start >/dev/null; then
    port=$try
    break
  fi
done
[ -n "$port" ] || { cat "$pgdir/server.log"; fail "the private PostgreSQL server did not start"; }
# psql asks for the role's password twice; without a terminal it reads them here.
printf 'kf-secret\nkf-secret\n' | setsid -w psql -X -q -h "$pgdir" -p "$port" -U postgres -f "$examples/postgresql-setup.sql" \
  || fail "postgresql-setup.sql"
# What heatcharge-setup writes for network mode (its password, scrambled, is
# left out: libpq takes it from PGPASSWORD); the first start makes the schema.
net=$home/net
"${as_user[@]}" sh -c 'umask 077 && mkdir -p "$1" && printf "[运行模式]\n值=网络版\n[服务器]\n值=127.0.0.1:%s\n[用户名]\n值=heatcharge\n[数据库名]\n值=heatcharge\n" "$2" > "$1/kf.ini"' \
  sh "$net" "$port"
"${as_user[@]}" PGPASSWORD=kf-secret HEATCHARGE_PASSWORD=123 \
  /usr/bin/heatcharge-batch backup "$home/net-backup.sql" --operator admin --data "$net" || fail "network mode backup"
grep -q 'CREATE TABLE' "$home/net-backup.sql" || fail "the network backup holds no table"
if PGPASSWORD=wrong psql -X -q -h 127.0.0.1 -p "$port" -U heatcharge -d heatcharge -c 'select 1' >/dev/null 2>&1; then
  fail "the role logs in with a wrong password"
fi
say "PostgreSQL set-up: the role makes the schema in its catalogue over the pg_hba line and backs it up"

# --- heatcharge-web: refuses the program's role, serves with its own --------
psql -X -q -h "$pgdir" -p "$port" -U postgres -d heatcharge -f "$examples/heatcharge-web-role.sql" \
  || fail "heatcharge-web-role.sql"
psql -X -q -h "$pgdir" -p "$port" -U postgres -c "ALTER ROLE heatcharge_web PASSWORD 'web-secret'" \
  || fail "the web role's password"
webport=$((port + 1))
if "${as_user[@]}" PGPASSWORD=kf-secret /usr/bin/heatcharge-web --data "$net" --listen "127.0.0.1:$webport" \
  2>"$work/web-refused.txt"; then
  fail "heatcharge-web started with a role that can write"
fi
grep -q '交费明细表' "$work/web-refused.txt" || { cat "$work/web-refused.txt"; fail "heatcharge-web's refusal"; }
web=$home/web
"${as_user[@]}" sh -c 'umask 077 && mkdir -p "$1" && cp "$2/kf.ini" "$1/kf.ini" && printf "[网页用户名]\n值=heatcharge_web\n" >> "$1/kf.ini"' \
  sh "$web" "$net"
"${as_user[@]}" PGPASSWORD=web-secret /usr/bin/heatcharge-web --data "$web" --listen "127.0.0.1:$webport" \
  2>"$work/web.log" &
webpid=$!
served=no
for _ in $(seq 1 40); do
  if curl -fsS "http://127.0.0.1:$webport/" -o "$work/web-home.html" 2>/dev/null; then served=yes; break; fi
  sleep 0.25
done
kill "$webpid" 2>/dev/null || true
wait "$webpid" 2>/dev/null || true
[ "$served" = yes ] || { cat "$work/web.log"; fail "heatcharge-web did not serve with its read-only role"; }
grep -q '住户欠费查询' "$work/web-home.html" || fail "heatcharge-web's first page"
say "heatcharge-web refuses the program's role and serves its page with the read-only one"

# --- purge ------------------------------------------------------------------
find "$home" -type f -print0 | sort -z | xargs -0 sha256sum >"$work/data.sums"
DEBIAN_FRONTEND=noninteractive $SUDO apt-get purge -y -qq heatcharge >/dev/null || fail "apt-get purge"
installed_here=no
! dpkg -s heatcharge >/dev/null 2>&1 || fail "heatcharge is still installed"
left=()
while IFS= read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    dpkg -S "$path" >/dev/null 2>&1 || left+=("$path")  # a folder nobody else owns
  elif [ -e "$path" ] || [ -L "$path" ]; then
    left+=("$path")
  fi
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "left after purge: ${left[*]}"
sha256sum --quiet -c "$work/data.sums" || fail "the purge changed the users' data"
say "purged: no file of the package is left, the data folders are as they were"

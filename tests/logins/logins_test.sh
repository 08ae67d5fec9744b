#!/usr/bin/env bash
# Employees' logins and the encrypted line, on throwaway MariaDB servers on
# loopback: one with a certificate from a CA made here (openssl) that
# requires TLS, one without TLS. kvarnel-admin makes the accounts and
# connects as they do.
#   logins_test.sh KVARNEL-ADMIN WORK-FOLDER
set -euo pipefail
admin=$(realpath "$1")
work=$2
port=${KV_LOGINS_PORT:-23081}
plainport=$((port + 1))
rm -rf "$work"
mkdir -p "$work"
export APPDATA=$work/home KVARNEL_DB_FAST=1
export KVARNEL_PASSWORD=
failures=0
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT
ok() { echo "ok: $*"; }
bad() { echo "FEIL: $*"; failures=$((failures + 1)); }
expect_ok() { local what=$1; shift; if out=$("$@" 2>&1); then ok "$what"; else bad "$what: $out"; fi; }
expect_refused() {
  local what=$1 text=$2; shift 2
  if out=$("$@" 2>&1); then bad "$what: not refused: $out"
  elif grep -qF -- "$text" <<<"$out"; then ok "$what"
  else bad "$what: refused without «$text»: $out"; fi
}

# Certificates: a CA, the server's certificate for 127.0.0.1 and localhost,
# one for another host name, and another CA.
cd "$work"
cert() {  # cert NAME SUBJECT-ALT-NAMES CA
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -subj "/CN=$1" -out "$1.csr" 2>/dev/null
  printf 'subjectAltName=%s\n' "$2" >"$1.ext"
  openssl x509 -req -in "$1.csr" -CA "$3.pem" -CAkey "$3.key" -CAcreateserial -days 2 -extfile "$1.ext" \
    -out "$1.pem" 2>/dev/null
}
for ca in ca otherca; do
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kvarnel test $ca" -keyout $ca.key -out $ca.pem 2>/dev/null
done
cert server "IP:127.0.0.1,DNS:localhost" ca
cert wrongname "DNS:annen.example" ca
chmod 644 ./*.pem ./*.key

run_user=()
if [ "$(id -u)" -eq 0 ]; then run_user=(--user=root); fi
start_server() {  # start_server NAME PORT extra-options...
  local name=$1 p=$2
  shift 2
  if [ ! -d "$work/$name/data" ]; then
    mkdir -p "$work/$name/data" "$work/$name/tmp"
    mariadb-install-db --no-defaults "${run_user[@]}" --datadir="$work/$name/data" \
      --auth-root-authentication-method=normal --skip-test-db >"$work/$name/install.log" 2>&1
  fi
  mariadbd --no-defaults "${run_user[@]}" --datadir="$work/$name/data" --socket="$work/$name/sock" \
    --pid-file="$work/$name/pid" --tmpdir="$work/$name/tmp" --log-error="$work/$name/error.log" \
    --port="$p" --bind-address=127.0.0.1 --skip-name-resolve --innodb-buffer-pool-size=32M \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_danish_ci "$@" &
  pids+=($!)
  for _ in $(seq 1 100); do
    mariadb -S "$work/$name/sock" -uroot -e "SELECT 1" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "the server $name did not start:"; tail -20 "$work/$name/error.log"; exit 1
}
stop_server() {  # stop_server NAME
  mariadb-admin -S "$work/$1/sock" -uroot shutdown >/dev/null 2>&1 || true
  for _ in $(seq 1 100); do [ -S "$work/$1/sock" ] || return 0; sleep 0.1; done
}
tls_options() { echo "--ssl-ca=$work/ca.pem --ssl-cert=$work/$1.pem --ssl-key=$work/$1.key --require-secure-transport=ON"; }
# shellcheck disable=SC2046
start_server tls "$port" $(tls_options server)
start_server plain "$plainport" --skip-ssl

root=(--socket "$work/tls/sock" --user root --database kvarnel)
tcp() { echo "--host 127.0.0.1 --port $port --database kvarnel"; }
expect_ok "the company database" "$admin" create-database --demo --socket "$work/tls/sock" --user root --database kvarnel
mariadb -S "$work/tls/sock" -uroot -e "CREATE DATABASE annen"

# An account made by the administrator logs in over TCP, encrypted.
if out=$(KVARNEL_NEW_PASSWORD='Første-passord1' "$admin" user add kari --realname "Kari Ansatt" "${root[@]}" 2>&1); then
  ok "user add: $out"
else
  bad "user add: $out"
fi
as_kari() { KVARNEL_PASSWORD=$1 "$admin" "${@:2}" --user kari $(tcp) --ssl-ca "$work/ca.pem"; }
if out=$(as_kari 'Første-passord1' connection test 2>&1) && grep -q '"tls":"[A-Z]' <<<"$out"; then
  ok "kari logs in over TLS: $out"
else
  bad "kari over TLS: $out"
fi
expect_refused "kari on another database" "har ikke tilgang til databasen annen" \
  env KVARNEL_PASSWORD='Første-passord1' "$admin" connection test --user kari --host 127.0.0.1 --port "$port" \
  --database annen --ssl-ca "$work/ca.pem"
# Matched to her row of the users table at login.
if out=$(as_kari 'Første-passord1' row insert company companyname=Fra-kari --login kari 2>&1); then
  kid=$(mariadb -S "$work/tls/sock" -uroot -N kvarnel -e "SELECT id FROM users WHERE username='kari'")
  owner=$(mariadb -S "$work/tls/sock" -uroot -N kvarnel -e "SELECT user FROM company WHERE companyname='Fra-kari'")
  [ -n "$kid" ] && [ "$kid" = "$owner" ] && ok "kari's rows are hers (user $kid)" || bad "row owner $owner, kari is $kid"
else
  bad "kari writes a row: $out"
fi
expect_refused "kari cannot make accounts" "Du kan ikke opprette eller endre brukerkontoer" \
  env KVARNEL_NEW_PASSWORD=x KVARNEL_PASSWORD='Første-passord1' "$admin" user add ola --user kari $(tcp) --ssl-ca "$work/ca.pem"
n=$(mariadb -S "$work/tls/sock" -uroot -N -e "SELECT COUNT(*) FROM mysql.user WHERE User='ola'")
[ "$n" = 0 ] && ok "no account for ola" || bad "ola got an account"

# A new password: the old one is refused, the new one works.
expect_ok "user password" env KVARNEL_NEW_PASSWORD='Andre-passord2' "$admin" user password kari "${root[@]}"
expect_refused "the old password" "feil brukernavn eller passord" as_kari 'Første-passord1' connection test
expect_ok "the new password" as_kari 'Andre-passord2' connection test
# Locked, unlocked.
expect_ok "user lock" "$admin" user lock kari "${root[@]}"
expect_refused "a locked account" "er sperret" as_kari 'Andre-passord2' connection test
expect_ok "user unlock" "$admin" user unlock kari "${root[@]}"
expect_ok "unlocked again" as_kari 'Andre-passord2' connection test
if out=$("$admin" user list "${root[@]}" 2>&1) && grep -q '"can_log_in":true' <<<"$out" && grep -q '"username":"kari"' <<<"$out"; then
  ok "user list"
else
  bad "user list: $out"
fi
# Removed: no login; her row stays.
expect_ok "user remove" "$admin" user remove kari "${root[@]}"
expect_refused "a removed account" "feil brukernavn eller passord" as_kari 'Andre-passord2' connection test
n=$(mariadb -S "$work/tls/sock" -uroot -N kvarnel -e "SELECT COUNT(*) FROM users WHERE username='kari'")
[ "$n" = 1 ] && ok "kari's row stays" || bad "kari's row: $n"
# No password anywhere the program writes, nor in the server's files (it
# keeps hashes).
if grep -rqa -e 'Første-passord1' -e 'Andre-passord2' "$APPDATA" 2>/dev/null; then bad "a password in the program's files"; else ok "no password in the program's files"; fi
if grep -rqa -e 'Første-passord1' -e 'Andre-passord2' "$work/tls/data" 2>/dev/null; then bad "a password in the server's files"; else ok "no password in the server's files"; fi
if mariadb -S "$work/tls/sock" -uroot -N kvarnel -e "SELECT passwd FROM users" | grep -q passord; then
  bad "a password in the users table"
else
  ok "no password in the users table"
fi

# TLS: refused with another CA, with the system's CAs, against a server
# without TLS (unless allowed), and with a certificate for another name.
expect_refused "another CA" "sertifikat kan ikke bekreftes" \
  "$admin" connection test --host 127.0.0.1 --port "$port" --user root --ssl-ca "$work/otherca.pem"
expect_refused "the system's CAs" "sertifikat kan ikke bekreftes" \
  "$admin" connection test --host 127.0.0.1 --port "$port" --user root --ssl-ca /etc/ssl/certs/ca-certificates.crt
expect_refused "a server without TLS" "tilbyr ikke kryptert forbindelse" \
  "$admin" connection test --host 127.0.0.1 --port "$plainport" --user root --ssl-ca "$work/ca.pem"
if out=$("$admin" connection test --host 127.0.0.1 --port "$plainport" --user root --allow-unencrypted 2>&1) &&
  grep -q '"tls":""' <<<"$out"; then
  ok "a server without TLS when allowed"
else
  bad "allowed without TLS: $out"
fi
stop_server tls
# shellcheck disable=SC2046
start_server tls "$port" $(tls_options wrongname)
expect_refused "a certificate for another host name" "sertifikat kan ikke bekreftes" \
  "$admin" connection test --host 127.0.0.1 --port "$port" --user root --ssl-ca "$work/ca.pem"
stop_server tls
stop_server plain

if [ "$failures" -gt 0 ]; then echo "$failures feil"; exit 1; fi
echo "alt i orden"

#!/usr/bin/env bash
# netvora-cli.exe under wine as on a Korean Windows, in a namespace lab of its own: the
# client's adapter is named "이더넷" (Korean Windows' default name), wine's code page is 949
# (LC_ALL=ko_KR.UTF-8; the locale is built into a private LOCPATH when the system lacks it,
# since wine reads non-ASCII file names only then), and printer-sim (this machine's build)
# plays a printer of each family on the printers' side. wine's server makes the program's
# sockets, so it is started inside the client's namespace, with a prefix of its own.
# Checks that
#   - search --json parses (jq) with the adapter's name, and the MACs in Windows' form work;
#   - search --interface 이더넷 finds the printers, and an unknown name lists the adapter;
#   - search --csv redirected to a file is byte-exact, one CR LF per line;
#   - the table on a console (a pseudo-terminal, code page 949) shows the name readably;
#   - flash and apply open files in a Korean-named folder, and the change log, in that folder
#     or in its default place under %LOCALAPPDATA%, reads back as JSON.
# Needs root (namespaces); without root it skips, unless CI=true.
#   tests/cli/windows_cli_test.sh WINDOWS_BUILD_DIR HOST_PRINTER_SIM
set -euo pipefail
build=$(realpath "$1")
sim=$(realpath "$2")
cd "$(dirname "$0")/../.."
cli=$build/bin/netvora-cli.exe

adapter=이더넷
lab=nvw$$
# shellcheck source=tests/wine_lab.sh
. tests/wine_lab.sh
wine_lab_require_root windows_cli_test
work=$(mktemp -d)
failures=0
cleanup() {
  set +e
  WINEPREFIX=$work/wine in_client wineserver --kill >/dev/null 2>&1
  wine_lab_remove
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows_cli_test: FAILED: $*" >&2
  failures=$((failures + 1))
}

# The lab: the client's end of the link is the Korean adapter.
wine_lab_create "$adapter"
wine_lab_start_printers

# Code page 949, with the locale that wine needs for Korean file names.
wine_lab_korean_locale
# For wine and the programs it starts; this shell itself cannot switch to a locale that only
# LOCPATH holds, and would say so.
{ export LC_ALL=ko_KR.UTF-8; } 2>/dev/null
# shellcheck source=scripts/wine-env
in_client bash -c '. scripts/wine-env "$1"' _ "$work/wine"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
drive_c=$WINEPREFIX/drive_c
cli_run() { in_client timeout 120 wine "$cli" "$@"; }

# search --json, read by a JSON parser.
cli_run search --json >"$work/search.json" 2>"$work/search.err" || fail "search --json: $(cat "$work/search.err")"
jq -e --arg a "$adapter" 'length == 2 and all(.[]; .interface == $a)
    and .[0].mac == "02:00:00:00:00:01" and .[1].mac == "44:A8:C2:00:00:01"' \
  "$work/search.json" >/dev/null || fail "search --json: $(cat "$work/search.json")"
cli_run search --json --mac 44-a8-c2-00-00-01 >"$work/mac.json" 2>&1 || true
jq -e 'length == 1 and .[0].family == "text"' "$work/mac.json" >/dev/null ||
  fail "search --mac in Windows' form: $(cat "$work/mac.json")"

# --interface by its Korean name, CSV redirected to a file: the exact bytes.
cli_run search --interface "$adapter" --csv >"$work/printers.csv" 2>"$work/csv.err" ||
  fail "search --interface $adapter --csv: $(cat "$work/csv.err")"
printf '%s\r\n' "family,mac,ip,mask,gateway,port,model,dhcp,firmware,interface" \
  "config,02:00:00:00:00:01,198.51.100.10,255.255.255.0,198.51.100.1,9100,16,,,\"$adapter\"" \
  "text,44:A8:C2:00:00:01,198.51.100.2,255.255.255.0,198.51.100.1,9100,,off,2.05,\"$adapter\"" \
  >"$work/expected.csv"
cmp -s "$work/expected.csv" "$work/printers.csv" ||
  fail "CSV to a file: $(od -c "$work/printers.csv" | head -20)"
status=0
cli_run search --interface nvnone0 >/dev/null 2>"$work/unknown.err" || status=$?
[ "$status" -eq 2 ] && grep -q "interfaces: .*$adapter" "$work/unknown.err" ||
  fail "an unknown interface (status $status): $(cat "$work/unknown.err")"

# The table on a console: a pseudo-terminal makes wine's console, in code page 949.
script -qec "ip netns exec $client timeout 120 wine $cli search" /dev/null >"$work/console.txt" 2>&1 || true
grep -q "$adapter" "$work/console.txt" && grep -q "44:A8:C2:00:00:01" "$work/console.txt" ||
  fail "the table on a console: $(od -c "$work/console.txt" | head -20)"

# Files in a Korean-named folder: the firmware, the plan and the change log.
folder=$drive_c/펌웨어
mkdir -p "$folder"
head -c 100000 /dev/urandom >"$folder/QNEther_v210.bin"
cli_run flash --ip 198.51.100.2 'C:\펌웨어\QNEther_v210.bin' >"$work/flash.out" 2>&1 ||
  fail "flash from C:\\펌웨어: $(cat "$work/flash.out")"
grep -q "body sent: 100000 bytes" "$work/flash.out" || fail "flash: $(cat "$work/flash.out")"
printf 'mac,port\r\n02-00-00-00-00-01,9300\r\n' >"$folder/plan.csv"
cli_run apply --log 'C:\펌웨어\changes.jsonl' 'C:\펌웨어\plan.csv' >"$work/apply.out" 2>&1 ||
  fail "apply C:\\펌웨어\\plan.csv: $(cat "$work/apply.out")"
grep -q "line 2: 02:00:00:00:00:01 changed: port 9100 -> 9300" "$work/apply.out" ||
  fail "apply: $(cat "$work/apply.out")"
jq -e '.verb == "apply" and .mac == "02:00:00:00:00:01" and .changes.port[1] == 9300
    and .outcome == "stored"' "$folder/changes.jsonl" >/dev/null ||
  fail "the change log in C:\\펌웨어: $(cat "$folder/changes.jsonl" 2>&1)"
cli_run set --mac 44-A8-C2-00-00-01 --port 9200 >"$work/set.out" 2>&1 ||
  fail "set: $(cat "$work/set.out")"
default_log=$(find "$drive_c/users" -path '*/AppData/Local/netvora/changes.jsonl' | head -n1)
[ -n "$default_log" ] && jq -e '.verb == "set" and .changes.port[1] == 9200' "$default_log" >/dev/null ||
  fail "the change log in %LOCALAPPDATA%\\netvora: ${default_log:-not found}"

if [ "$failures" -gt 0 ]; then
  echo "windows_cli_test: $failures checks failed" >&2
  exit 1
fi
echo "windows_cli_test: Korean adapter, folder and console, CSV bytes and change logs as expected"

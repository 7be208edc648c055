#!/usr/bin/env bash
# The installed window under wine as a user meets it: setup.exe installs it silently into a
# fresh prefix, and netvora.exe starts with Qt's Windows platform plugin on a virtual screen
# (Xvfb), in English and in Korean (code page 949), in a namespace lab with printer-sim playing
# a printer of each family on the printers' side. Two prefixes: one with the stand-ins of
# scripts/wine-env for the faces that the window asks for (Arial, Gulim, Malgun Gothic), and one
# without them, as a Windows that lacks those fonts, where the window must fall back to a face
# that the system has. For each it checks that
#   - the window starts: its debug trace (NETVORA_DEBUG_TRACE=1, through the system's debug
#     output, which wine prints with WINEDEBUG=warn+debugstr) says that the MAC prefix fields
#     hold 44 A8 C2 and the port field 9100, and the screen shows text in those fields and
#     none in the last three MAC fields;
#   - a click on Search (xdotool, where the dialog's layout puts the button) lists both
#     printers: the trace names their MAC addresses, and the screen shows rows in the list
#     once the search's status dialog, which may cover it, has closed.
# The controls are found on the screen from the dialog's layout in dialog units and the
# window's size, which the dialog font sets (327 x 219 units). wine's server makes the
# program's sockets, so each prefix's wineserver runs in the client's namespace; the virtual
# screen runs there too. Needs root (namespaces); without root it skips, unless CI=true.
#   tests/app/windows_window_test.sh SETUP.exe HOST_PRINTER_SIM
set -euo pipefail
installer=$(realpath "$1")
sim=$(realpath "$2")
cd "$(dirname "$0")/../.."

lab=nvww$$
# shellcheck source=tests/wine_lab.sh
. tests/wine_lab.sh
wine_lab_require_root windows_window_test
work=$(mktemp -d)
display_pid=
failures=0
stop_wine() { in_client wineserver --kill >/dev/null 2>&1 || true; }
cleanup() {
  set +e
  for prefix in "$work"/wine-*; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix stop_wine
  done
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
  wine_lab_remove
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows_window_test: FAILED: $*" >&2
  failures=$((failures + 1))
}

# The lab.
wine_lab_create
wine_lab_start_printers

# The virtual screen, in the client's namespace with every program that draws on it.
export DISPLAY=:$((90 + RANDOM % 400))
ip netns exec "$client" Xvfb "$DISPLAY" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
for _ in $(seq 100); do
  in_client xwininfo -root >/dev/null 2>&1 && break
  sleep 0.1
done
in_client xwininfo -root >/dev/null 2>&1 || {
  echo "windows_window_test: no virtual screen $DISPLAY" >&2
  exit 1
}

# Code page 949.
wine_lab_korean_locale

# The screen's picture of the window: PPM, in $work/screen.ppm.
window=
units_x=0
units_y=0
take_picture() { in_client xwd -silent -id "$window" | xwdtopnm >"$work/screen.ppm" 2>/dev/null; }
# ink X Y WIDTH HEIGHT: whether the picture shows text (dark pixels) inside the control at
# those dialog units, its border left out. Pixels as the dialog places its controls.
ink() {
  local left=$((($1 * units_x + 2) / 4 + 3)) top=$((($2 * units_y + 4) / 8 + 3))
  local right=$(((($1 + $3) * units_x + 2) / 4 - 3)) bottom=$(((($2 + $4) * units_y + 4) / 8 - 3))
  local darkest
  darkest=$(pamcut -left "$left" -top "$top" -width $((right - left)) -height $((bottom - top)) \
    "$work/screen.ppm" | ppmtopgm | pamsumm -min -normalize -brief)
  awk -v d="$darkest" 'BEGIN { exit !(d < 0.7) }'
}
# Whether another window of the program (the status dialog of a search) is on the screen, where
# it may cover the window's controls: windows of one pixel (wine's input-method windows) and
# the window itself left out.
other_window_shown() {
  local id
  for id in $(in_client xdotool search --onlyvisible --classname 'netvora\.exe' 2>/dev/null); do
    [ "$id" = "$window" ] && continue
    in_client xdotool getwindowgeometry "$id" | grep -q 'Geometry: 1x1$' || return 0
  done
  return 1
}
# What the window's trace last said it started with.
started() {
  sed -n 's/.*OutputDebugStringA "netvora window: started: \(.*\)\\n"$/\1/p' "$work/trace.log" |
    tail -n1
}
# The rows that the trace says the result list shows: those of its last "list" line and those
# of the "listed" lines after it.
listed() {
  sed -n 's/.*OutputDebugStringA "netvora window: \(list\|listed\): \(.*\)\\n"$/\1 \2/p' \
    "$work/trace.log" | awk '$1 == "list" { rows = "" } { $1 = ""; rows = rows $0 } END { print rows }'
}

# check_window CASE LOCALE TITLE: starts the installed window and checks it as above; TITLE is
# a regular expression for the start of its title.
check_window() {
  local name=$1 locale=$2 title=$3
  stop_wine
  in_client env LC_ALL="$locale" NETVORA_DEBUG_TRACE=1 WINEDEBUG=-all,warn+debugstr \
    timeout 300 wine 'C:\Program Files\Netvora\netvora.exe' >"$work/trace.log" 2>&1 &
  local started_pid=$!
  window=
  for _ in $(seq 120); do
    window=$(in_client xdotool search --name "^$title" 2>/dev/null | head -n1) || true
    [ -n "$window" ] && [ -n "$(started)" ] && break
    sleep 0.5
  done
  if [ -z "$window" ] || [ -z "$(started)" ]; then
    fail "$name: no window started in 60 s: $(tail -n 5 "$work/trace.log")"
    stop_wine
    wait "$started_pid" || true
    return
  fi
  [[ "$(started)" == "MAC 44 A8 C2, port 9100, font "* ]] ||
    fail "$name: the window started with: $(started)"
  # The dialog's size in pixels is 327 x 219 dialog units of its font.
  eval "$(in_client xdotool getwindowgeometry --shell "$window")"
  units_x=$(((WIDTH * 4 + 163) / 327))
  units_y=$(((HEIGHT * 8 + 109) / 219))
  sleep 1  # the first paint
  other_window_shown && fail "$name: another window shows beside the window at its start"
  take_picture
  local part
  for part in 0 1 2; do
    ink $((14 + 15 * part)) 20 14 13 || fail "$name: MAC field $((part + 1)) shows nothing ($(started))"
  done
  for part in 3 4 5; do
    ink $((14 + 15 * part)) 20 14 13 && fail "$name: the empty MAC field $((part + 1)) shows text"
  done
  ink 121 150 40 12 || fail "$name: the port field shows nothing ($(started))"
  ink 8 90 77 94 && fail "$name: the result list shows rows before a search"

  # Search, clicked at the middle of its button.
  in_client xdotool mousemove --window "$window" $((((223 + 46) * units_x + 2) / 4)) \
    $((((16 + 11) * units_y + 4) / 8)) click 1
  local listed=0
  for _ in $(seq 60); do
    local rows
    rows=$(listed)
    if [[ "$rows" == *02:00:00:00:00:01* && "$rows" == *44:A8:C2:00:00:01* ]] &&
      ! other_window_shown; then
      take_picture
      if ink 8 90 77 94; then
        listed=1
        break
      fi
    fi
    sleep 0.5
  done
  [ "$listed" -eq 1 ] ||
    fail "$name: Search did not list both printers in 30 s: listed '$(listed)'"
  stop_wine
  wait "$started_pid" || true
}

for fonts in stand-ins none; do
  prefix=$work/wine-$fonts
  option=()
  [ "$fonts" = none ] && option=(--no-font-stand-ins)
  # shellcheck source=scripts/wine-env
  in_client bash -c '. scripts/wine-env "$@"' _ "$prefix" "${option[@]}"
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Installed as a deployment installs it; wine has no firewall to add rules to.
  status=0
  in_client timeout 300 wine "$installer" /S /FIREWALL=0 >"$work/install.log" 2>&1 || status=$?
  in_client timeout 120 wineserver --wait || true
  if [ "$status" -ne 0 ] || [ ! -f "$prefix/drive_c/Program Files/Netvora/netvora.exe" ]; then
    fail "fonts $fonts: setup.exe /S ended with status $status: $(cat "$work/install.log")"
    continue
  fi
  check_window "fonts-$fonts-en" C.UTF-8 "TALVO TECH Ethernet\\(TCP/IP\\) Configuration Utility"
  check_window "fonts-$fonts-ko" ko_KR.UTF-8 "탈보테크 TCP/IP 설정 유틸리티"
done

if [ "$failures" -gt 0 ]; then
  echo "windows_window_test: $failures checks failed" >&2
  exit 1
fi
echo "windows_window_test: the installed window started, showed its fields and listed both" \
  "printers after a click on Search, with and without the fonts it asks for, in English and Korean"

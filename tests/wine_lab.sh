# The namespace lab of the tests that run the Windows programs under wine. Sourced once the
# sourcing script has set `lab` (a name unique to the run); its functions also read `work`
# (the script's scratch folder) and `sim` (this machine's printer-sim):
#   client, printers     the two namespaces: the PC's side and the printers' side
#   in_client CMD...     runs CMD in the client's namespace, where wine's server makes the
#                        program's sockets
#   wine_lab_require_root TEST
#                        ends the test as skipped without root (failed when CI=true)
#   wine_lab_create [CLIENT_LINK]
#                        the two namespaces and the link between them, the client's end named
#                        CLIENT_LINK (default: the client namespace's name)
#   wine_lab_start_printers
#                        printer-sim on the printers' side, a printer of each family; returns
#                        once the text printer listens (sim_pid, its log in $work/sim.log)
#   wine_lab_korean_locale
#                        code page 949 for wine: the Korean locale, built into a private
#                        LOCPATH when the system lacks it
#   wine_lab_remove      ends printer-sim and removes the namespaces
# shellcheck shell=bash disable=SC2154  # lab, work and sim are the sourcing script's
client=$lab-c
printers=$lab-p
sim_pid=

in_client() { ip netns exec "$client" "$@"; }

wine_lab_require_root() {
  [ "$(id -u)" -eq 0 ] && return 0
  echo "$1: needs root for its namespace lab" >&2
  [ "${CI:-}" = true ] && exit 1
  echo "$1: skipped"
  exit 0
}

wine_lab_create() {
  local client_link=${1:-$client}
  ip netns add "$client"
  ip netns add "$printers"
  ip link add "$client_link" type veth peer name "$printers"
  ip link set "$client_link" netns "$client"
  ip link set "$printers" netns "$printers"
  ip -n "$client" addr add 198.51.100.1/24 dev "$client_link"
  ip -n "$printers" addr add 198.51.100.2/24 dev "$printers"
  local namespace link
  for namespace in "$client" "$printers"; do
    link=$printers
    [ "$namespace" = "$client" ] && link=$client_link
    ip -n "$namespace" link set lo up
    ip -n "$namespace" link set "$link" up
    ip -n "$namespace" route add default dev "$link"
  done
}

wine_lab_start_printers() {
  ip netns exec "$printers" "$sim" \
    --printer mac=02:00:00:00:00:01,ip=198.51.100.10,mask=255.255.255.0,gateway=198.51.100.1,port=9100,model=16 \
    --text-printer mac=44A8C2000001,ip=198.51.100.2,mask=255.255.255.0,gateway=198.51.100.1,port=9100,dhcp=off,version=2.05 \
    >"$work/sim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 100); do
    [ -n "$(ip netns exec "$printers" ss -Htln sport = :26600)" ] && return 0
    sleep 0.1
  done
}

wine_lab_korean_locale() {
  locale -a 2>/dev/null | grep -qix 'ko_KR\.utf-\?8' && return 0
  mkdir -p "$work/locale"
  localedef -i ko_KR -f UTF-8 "$work/locale/ko_KR.UTF-8"
  export LOCPATH=$work/locale
}

wine_lab_remove() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  ip netns del "$client" 2>/dev/null
  ip netns del "$printers" 2>/dev/null
}

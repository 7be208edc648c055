#!/usr/bin/env bash
# Installs the Windows installer silently under wine in a fresh prefix, checks what it put
# there, starts the installed netvora.exe on a virtual screen until its window shows, then
# uninstalls it silently and checks that nothing of it is left.
#   tests/packaging/windows_installer_test.sh dist/netvora-VERSION-setup.exe
set -euo pipefail
installer=$(realpath "$1")
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
display_pid=
cleanup() {
  wineserver --kill >/dev/null 2>&1 || true
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "windows_installer_test: $*" >&2
  exit 1
}

# A virtual screen for every wine process of the prefix: the first one starts wine's desktop
# process, which draws every later window, so the screen must be there from the start.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
display_pid=$!
export DISPLAY=$display
for _ in $(seq 100); do
  xwininfo -root >/dev/null 2>&1 && break
  sleep 0.1
done
xwininfo -root >/dev/null 2>&1 || fail "no virtual screen $display"

# shellcheck source=scripts/wine-env
. scripts/wine-env "$work/wine"
drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/Netvora"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Netvora.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Netvora'

timeout 300 wine "$installer" /S || fail "the installer failed"
timeout 120 wineserver --wait
for file in netvora.exe netvora-cli.exe printer-sim.exe uninstall.exe Qt6Core.dll Qt6Gui.dll \
  Qt6Widgets.dll Qt6Network.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
  platforms/qwindows.dll styles/qwindowsvistastyle.dll README.txt LICENSE.txt; do
  [ -f "$install_dir/$file" ] || fail "not installed: $file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
timeout 60 wine reg query "$uninstall_key" /v DisplayName >/dev/null 2>&1 || fail "no uninstall entry"
version=$(timeout 60 wine "$install_dir/netvora-cli.exe" --version | tr -d '\r')
[[ "$version" == "netvora-cli "* ]] || fail "the installed netvora-cli.exe says: $version"

# The installed window, with the DLLs and plugins it was installed with.
wine "$install_dir/netvora.exe" >"$work/netvora.log" 2>&1 &
title="TALVO TECH Ethernet(TCP/IP) Configuration Utility"
shown=0
for _ in $(seq 120); do
  if xwininfo -root -tree 2>/dev/null | grep -q "\"$title"; then
    shown=1
    break
  fi
  sleep 0.5
done
[ "$shown" -eq 1 ] || {
  cat "$work/netvora.log" >&2
  fail "the installed netvora.exe showed no window in 60 s"
}
wineserver --kill
timeout 60 wineserver --wait || true

timeout 300 wine "$install_dir/uninstall.exe" /S || fail "the uninstaller failed"
timeout 120 wineserver --wait
[ ! -e "$install_dir" ] || fail "left behind: $(find "$install_dir" | head -5)"
[ ! -e "$shortcut" ] || fail "left behind: the Start-menu entry"
! timeout 60 wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "left behind: the uninstall entry"
echo "windows_installer_test: installed, showed the window and uninstalled without a trace"

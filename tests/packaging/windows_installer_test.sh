#!/usr/bin/env bash
# Installs each Windows package silently under wine, each in a fresh prefix: the NSIS
# installer (setup.exe /S, uninstall.exe /S) and the .msi (msiexec /i /qn, msiexec /x /qn).
# Checks what each put there: the files, the Start-menu entry, the entry in Programs and
# Features (publisher, size, icon), the Windows readme with CR LF line ends, netvora-cli on
# the system PATH of a new command prompt, and the firewall rule "Netvora"; starts the
# installed netvora.exe on a virtual screen until its window shows; uninstalls silently and
# checks that no file, PATH entry, firewall rule or registry key of it is left.
# wine has no firewall: the given stand-in takes netsh's place in the prefix and keeps the
# rules that it is given, so the test sees what the installers added and removed.
#   tests/packaging/windows_installer_test.sh SETUP.exe PACKAGE.msi NETSH_STAND_IN.exe
set -euo pipefail
installer=$(realpath "$1")
msi=$(realpath "$2")
netsh=$(realpath "$3")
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

# A virtual screen for every wine process: the first one of a prefix starts wine's desktop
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

environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
# The system PATH as the registry holds it.
system_path() {
  timeout 60 wine reg query "$environment_key" /v PATH | tr -d '\r' |
    sed -n 's/^ *PATH *REG_[A-Z_]* *//p'
}
# A registry value of a key; fails when there is none.
registry_value() {
  timeout 60 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" |
    grep .
}

# test_package NAME INSTALL_COMMAND... -- UNINSTALL_COMMAND...: one package, in its own
# prefix; UNINSTALL_KEY (its entry in Programs and Features) and PRODUCT_CODE (the .msi's)
# are set by the caller.
test_package() {
  local name=$1
  shift
  local install=() uninstall=()
  while [ "$1" != -- ]; do
    install+=("$1")
    shift
  done
  shift
  uninstall=("$@")
  echo "windows_installer_test: $name"
  wineserver --kill >/dev/null 2>&1 || true
  # shellcheck source=scripts/wine-env
  . scripts/wine-env "$work/wine-$name"
  # netsh with the firewall's stand-in, in the prefix's system folder.
  export WINEDLLOVERRIDES="mscoree,mshtml=;netsh.exe=n"
  cp "$netsh" "$WINEPREFIX/drive_c/windows/system32/netsh.exe"
  local rules=$WINEPREFIX/drive_c/windows/netsh-stand-in-rules.txt
  rm -f "$rules"
  local drive_c=$WINEPREFIX/drive_c
  local install_dir="$drive_c/Program Files/Netvora"
  # The Start-menu entry is the machine's; wine's msiexec puts a per-machine package's
  # entries in the user's Start menu instead, so either place counts.
  local shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Netvora.lnk"
  local user_shortcut
  user_shortcut="$(ls -d "$drive_c"/users/*/AppData/Roaming 2>/dev/null | head -n1)"
  user_shortcut="$user_shortcut/Microsoft/Windows/Start Menu/Programs/Netvora.lnk"
  local path_before
  path_before=$(system_path)
  [ -n "$path_before" ] || fail "$name: no system PATH in the fresh prefix"

  timeout 300 "${install[@]}" || fail "$name: the installation failed"
  timeout 120 wineserver --wait
  for file in netvora.exe netvora-cli.exe printer-sim.exe netvora-install-helper.exe \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll README.txt \
    LICENSE.txt netvora.ico licenses/Qt-LGPL-3.txt licenses/gcc-runtime.txt \
    licenses/mingw-w64.txt; do
    [ -f "$install_dir/$file" ] || fail "$name: not installed: $file"
  done
  if [ ! -f "$shortcut" ] && ! { [ "$name" = msi ] && [ -f "$user_shortcut" ]; }; then
    fail "$name: no Start-menu entry"
  fi
  # The readme: Windows' line ends, every line; where the CLI and the change log are.
  [ "$(grep -c $'\r$' "$install_dir/README.txt")" -eq "$(wc -l <"$install_dir/README.txt")" ] ||
    fail "$name: README.txt has lines without CR LF"
  grep -q 'LOCALAPPDATA%\\netvora\\changes.jsonl' "$install_dir/README.txt" ||
    fail "$name: README.txt does not name the change log's place"
  grep -q "are Qt 6\.[0-9]" "$install_dir/LICENSE.txt" && grep -q "This installation bundles" \
    "$install_dir/LICENSE.txt" || fail "$name: LICENSE.txt does not name the bundled Qt DLLs"
  # Programs and Features.
  [ "$(registry_value "$UNINSTALL_KEY" DisplayName)" = Netvora ] || fail "$name: no uninstall entry"
  [ "$(registry_value "$UNINSTALL_KEY" Publisher)" = "The Netvora developers" ] ||
    fail "$name: no publisher in Programs and Features"
  registry_value "$UNINSTALL_KEY" EstimatedSize >/dev/null || fail "$name: no size in Programs and Features"
  # The icon: the entry's own, or for the .msi the product's icon that Windows Installer
  # keeps (wine's msiexec writes only that one).
  registry_value "$UNINSTALL_KEY" DisplayIcon | grep -qi 'netvora\.ico' ||
    timeout 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
    grep -qi "ProductIcon.*$PRODUCT_CODE.*netvora\.ico" || fail "$name: no icon in Programs and Features"
  # The PATH: the install folder added once, every other entry kept; a new prompt finds the
  # CLI there.
  local path_after
  path_after=$(system_path)
  [ "$path_after" = "$path_before;C:\\Program Files\\Netvora" ] ||
    fail "$name: the system PATH is '$path_after' (before: '$path_before')"
  local version
  version=$(cd "$work" && timeout 60 wine cmd /c "netvora-cli --version" 2>&1 | tr -d '\r')
  [[ "$version" == "netvora-cli "* ]] || fail "$name: netvora-cli in a new prompt says: $version"
  # The firewall rule, as netsh was asked to make it.
  [ "$(tr -d '\r' <"$rules" 2>/dev/null)" = \
    "name=Netvora dir=in action=allow protocol=UDP localport=50005,27700" ] ||
    fail "$name: the firewall rules are: $(cat "$rules" 2>&1)"

  # The installed window, with the DLLs and plugins it was installed with.
  wine "$install_dir/netvora.exe" >"$work/netvora.log" 2>&1 &
  local title="TALVO TECH Ethernet(TCP/IP) Configuration Utility" shown=0
  for _ in $(seq 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q "\"$title"; then
      shown=1
      break
    fi
    sleep 0.5
  done
  [ "$shown" -eq 1 ] || {
    cat "$work/netvora.log" >&2
    fail "$name: the installed netvora.exe showed no window in 60 s"
  }
  wineserver --kill
  timeout 60 wineserver --wait || true

  timeout 300 "${uninstall[@]}" || fail "$name: the uninstallation failed"
  timeout 120 wineserver --wait
  [ ! -e "$install_dir" ] || fail "$name: left behind: $(find "$install_dir" | head -5)"
  [ ! -e "$shortcut" ] && [ ! -e "$user_shortcut" ] || fail "$name: left behind: the Start-menu entry"
  ! timeout 60 wine reg query "$UNINSTALL_KEY" >/dev/null 2>&1 ||
    fail "$name: left behind: the uninstall entry"
  ! timeout 60 wine reg query 'HKLM\Software\Netvora' >/dev/null 2>&1 ||
    fail "$name: left behind: HKLM\\Software\\Netvora"
  ! timeout 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
    grep -qi "$PRODUCT_CODE" || fail "$name: left behind: the product's registration"
  [ "$(system_path)" = "$path_before" ] || fail "$name: left behind: the PATH is '$(system_path)'"
  [ ! -s "$rules" ] || fail "$name: left behind: the firewall rules $(cat "$rules")"
  wineserver --kill >/dev/null 2>&1 || true
}

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Netvora'
PRODUCT_CODE=none
test_package setup wine "$installer" /S -- \
  wine "C:\\Program Files\\Netvora\\uninstall.exe" /S

# Windows Installer registers a product under its product code.
product_code=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
[ -n "$product_code" ] || fail "msi: no product code in $msi"
PRODUCT_CODE=$product_code
UNINSTALL_KEY="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
test_package msi wine msiexec /i "$msi" /qn -- wine msiexec /x "$msi" /qn

echo "windows_installer_test: both packages installed silently with the CLI on PATH and the" \
  "firewall rule, showed the window and uninstalled without a trace"

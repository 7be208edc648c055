#!/usr/bin/env bash
# Installs the Windows packages silently under wine, as a deployment would, and checks after
# each step what is there: the files, the Start-menu entry, the entry in Programs and
# Features (publisher, size, icon), the Windows readme with CR LF line ends, netvora-cli on
# the system PATH of a new command prompt, the firewall rules, and after uninstalling that
# no file, PATH entry, rule or registry key of it is left. The cases:
#   setup     setup.exe /S, the installed window started until it shows, uninstall.exe /S;
#             then over an administrator's own PATH entry for the folder and own rule
#             "Netvora" (both kept), with the public profile asked for, and over the folder
#             on the PATH as %ProgramFiles%\Netvora
#   msi       msiexec /i /qn and /x /qn, the window started; then into a folder of its own
#             (INSTALLDIR), a rebuild of the same version installed over it (one product,
#             the new files, one PATH entry, one rule each), and /x by the product code
#             removing it from that folder; then a build of this version with another
#             product code (as builds once had) replaced by this one; and an installation
#             that fails after the PATH entry and the rules were made, rolled back whole
#   firewall  the .msi and setup.exe where netsh fails (the firewall is another product's):
#             both install (the .msi with status 0, setup.exe with 2) without rules;
#             NETVORA_FIREWALL=0 and /FIREWALL=0 ask for none
#   mixed     setup.exe, then the .msi (refused, the first left whole); the .msi, then
#             setup.exe (the .msi removed first): one installation each time
# wine has no firewall: the given stand-in takes netsh's place in each prefix and keeps the
# rules that it is given, so the test sees what the installers added and removed.
# Given the certificate that the packages were signed with, osslsigncode checks the
# Authenticode signature of both packages and of every program and DLL installed, the
# uninstaller included (and that a package changed after signing fails the check).
#   tests/packaging/windows_installer_test.sh SETUP.exe PACKAGE.msi NETSH_STAND_IN.exe [CERT.pem]
set -euo pipefail
installer=$(realpath "$1")
msi=$(realpath "$2")
netsh=$(realpath "$3")
certificate=${4:+$(realpath "$4")}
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

SETUP_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Netvora'
# Windows Installer registers a product under its product code; every build of a version
# has the same one.
product_code=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
[ -n "$product_code" ] || fail "msi: no product code in $msi"
MSI_KEY="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code"
DEFAULT_DIR='C:\Program Files\Netvora'

environment_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
# The system PATH as the registry holds it.
system_path() {
  timeout 60 wine reg query "$environment_key" /v PATH | tr -d '\r' |
    sed -n 's/^ *PATH *REG_[A-Z_]* *//p'
}
set_system_path() {
  timeout 60 wine reg add "$environment_key" /v PATH /t REG_EXPAND_SZ /d "$1" /f >/dev/null
}
# A registry value of a key; fails when there is none.
registry_value() {
  timeout 60 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" |
    grep .
}
has_key() { timeout 60 wine reg query "$1" >/dev/null 2>&1; }
# The products in Programs and Features named Netvora, one key a line.
netvora_entries() {
  timeout 60 wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
    tr -d '\r' | grep -i 'Uninstall\\' | while read -r key; do
    [ "$(registry_value "$key" DisplayName 2>/dev/null)" = Netvora ] && echo "$key"
  done || true
}
# The Start-menu entries "Netvora": the machine's, or the user's, where wine's msiexec puts a
# per-machine package's entries.
start_menu_entries() {
  local start_menu=Microsoft/Windows/Start\ Menu/Programs/Netvora.lnk entry
  for entry in "$WINEPREFIX/drive_c/ProgramData/$start_menu" \
    "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/"$start_menu"; do
    [ -e "$entry" ] && echo "$entry"
  done
  true
}
# The folder of a Windows path, in the prefix.
unix_dir() { winepath -u "$1" 2>/dev/null | sed 's|/$||'; }
# The firewall rules as netsh was asked to make them, one a line, fields separated by " | ".
rules() {
  local file=$WINEPREFIX/drive_c/windows/netsh-stand-in-rules.txt
  [ ! -f "$file" ] || tr -d '\r' <"$file" | sed 's/\t/ | /g'
}
# The rules that the installers make for FOLDER, for PROFILES.
expected_rules() {
  local program
  for program in netvora.exe netvora-cli.exe; do
    echo "name=Netvora setup: $program | dir=in | action=allow | program=$1\\$program |" \
      "protocol=UDP | localport=50005,27700 | profile=$2"
  done
}

# new_prefix NAME: a fresh prefix with the firewall's stand-in in its system folder.
new_prefix() {
  wineserver --kill >/dev/null 2>&1 || true
  # shellcheck source=scripts/wine-env
  . scripts/wine-env "$work/wine-$1"
  export WINEDLLOVERRIDES="mscoree,mshtml=;netsh.exe=n"
  cp "$netsh" "$WINEPREFIX/drive_c/windows/system32/netsh.exe"
  rm -f "$WINEPREFIX/drive_c/windows/netsh-stand-in-rules.txt"
  PATH_BEFORE=$(system_path)
  [ -n "$PATH_BEFORE" ] || fail "$1: no system PATH in the fresh prefix"
}

# run NAME EXPECTED_STATUS COMMAND...: runs an installer step and waits for what it started.
# A busy machine's wine now and then fails to start the program at all ("ShellExecuteEx
# failed"): then the step is run again, once.
run() {
  local name=$1 expected=$2 status=0
  shift 2
  timeout 300 "$@" >"$work/run.log" 2>&1 || status=$?
  timeout 120 wineserver --wait || true
  if [ "$status" -ne "$expected" ] && grep -q "ShellExecuteEx failed" "$work/run.log"; then
    status=0
    timeout 300 "$@" >"$work/run.log" 2>&1 || status=$?
    timeout 120 wineserver --wait || true
  fi
  [ "$status" -eq "$expected" ] || fail "$name: '$*' ended with status $status, not $expected: $(cat "$work/run.log")"
}

# check_installed NAME KEY FOLDER PATH_EXPECTED: what an installation into FOLDER leaves.
check_installed() {
  local name=$1 key=$2 folder=$3 path_expected=$4
  local dir
  dir=$(unix_dir "$folder")
  for file in netvora.exe netvora-cli.exe printer-sim.exe netvora-install-helper.exe \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll README.txt \
    LICENSE.txt netvora.ico licenses/Qt-LGPL-3.txt licenses/gcc-runtime.txt \
    licenses/mingw-w64.txt; do
    [ -f "$dir/$file" ] || fail "$name: not installed: $folder\\$file"
  done
  [ -n "$(start_menu_entries)" ] || fail "$name: no Start-menu entry"
  # The readme: Windows' line ends, every line; where the CLI and the change log are.
  [ "$(grep -c $'\r$' "$dir/README.txt")" -eq "$(wc -l <"$dir/README.txt")" ] ||
    fail "$name: README.txt has lines without CR LF"
  grep -q 'LOCALAPPDATA%\\netvora\\changes.jsonl' "$dir/README.txt" ||
    fail "$name: README.txt does not name the change log's place"
  grep -q "are Qt 6\.[0-9]" "$dir/LICENSE.txt" && grep -q "This installation bundles" \
    "$dir/LICENSE.txt" || fail "$name: LICENSE.txt does not name the bundled Qt DLLs"
  # Programs and Features: one entry, this one.
  [ "$(netvora_entries)" = "$(echo "$key" | sed 's/^HKLM/HKEY_LOCAL_MACHINE/')" ] ||
    fail "$name: the entries in Programs and Features are: $(netvora_entries | tr '\n' ' ')"
  [ "$(registry_value "$key" Publisher)" = "The Netvora developers" ] ||
    fail "$name: no publisher in Programs and Features"
  registry_value "$key" EstimatedSize >/dev/null || fail "$name: no size in Programs and Features"
  # The icon: the entry's own, or for the .msi the product's icon that Windows Installer
  # keeps (wine's msiexec writes only that one).
  registry_value "$key" DisplayIcon | grep -qi 'netvora\.ico' ||
    timeout 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
    grep -qi "ProductIcon.*netvora\.ico" || fail "$name: no icon in Programs and Features"
  # The PATH, as expected; a new prompt finds the CLI there.
  [ "$(system_path)" = "$path_expected" ] ||
    fail "$name: the system PATH is '$(system_path)', not '$path_expected'"
  local version
  version=$(cd "$work" && timeout 60 wine cmd /c "netvora-cli --version" 2>&1 | tr -d '\r') || true
  [[ "$version" == "netvora-cli "* ]] || fail "$name: netvora-cli in a new prompt says: $version"
}

# check_rules NAME EXPECTED: the firewall rules are exactly EXPECTED (lines).
check_rules() {
  [ "$(rules)" = "$2" ] || fail "$1: the firewall rules are:
$(rules)
not:
$2"
}

# check_removed NAME FOLDER PATH_EXPECTED RULES_EXPECTED: nothing of an installation left.
check_removed() {
  local name=$1 folder=$2 path_expected=$3 rules_expected=$4
  local dir
  dir=$(unix_dir "$folder")
  [ ! -e "$dir" ] || fail "$name: left behind: $(find "$dir" | head -5)"
  [ -z "$(start_menu_entries)" ] || fail "$name: left behind: the Start-menu entry"
  [ -z "$(netvora_entries)" ] || fail "$name: left behind: the entry $(netvora_entries)"
  ! has_key 'HKLM\Software\Netvora' || fail "$name: left behind: HKLM\\Software\\Netvora"
  ! timeout 60 wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null |
    grep -qi "netvora" || fail "$name: left behind: the product's registration"
  [ "$(system_path)" = "$path_expected" ] || fail "$name: left behind: the PATH is '$(system_path)'"
  check_rules "$name: after uninstalling" "$rules_expected"
}

# check_window NAME FOLDER: the installed window, with the DLLs and plugins it was installed
# with, shows.
check_window() {
  wine "$(unix_dir "$2")/netvora.exe" >"$work/netvora.log" 2>&1 &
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
    fail "$1: the installed netvora.exe showed no window in 60 s"
  }
  wineserver --kill
  timeout 60 wineserver --wait || true
}

# check_signed NAME FILE...: each file carries a valid signature by the certificate.
check_signed() {
  local name=$1 file
  shift
  for file in "$@"; do
    osslsigncode verify -CAfile "$certificate" -in "$file" >"$work/verify.log" 2>&1 ||
      fail "$name: no valid signature on $file: $(tail -n 3 "$work/verify.log")"
  done
}

if [ -n "$certificate" ]; then
  echo "windows_installer_test: signatures"
  check_signed "signatures" "$installer" "$msi"
  # A package changed after signing fails the check.
  cp "$msi" "$work/changed.msi"
  printf 'changed' | dd of="$work/changed.msi" bs=1 seek=4096 conv=notrunc status=none
  ! osslsigncode verify -CAfile "$certificate" -in "$work/changed.msi" >/dev/null 2>&1 ||
    fail "signatures: a changed .msi passes the check"
fi

echo "windows_installer_test: setup"
new_prefix setup
run "setup: install" 0 wine "$installer" /S
check_installed "setup: install" "$SETUP_KEY" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
if [ -n "$certificate" ]; then
  mapfile -d '' binaries < <(find "$(unix_dir "$DEFAULT_DIR")" -type f \( -iname '*.exe' -o \
    -iname '*.dll' \) -print0)
  [ "${#binaries[@]}" -ge 12 ] || fail "signatures: only ${#binaries[@]} programs and DLLs installed"
  check_signed "signatures: installed" "${binaries[@]}"
fi
check_rules "setup: install" "$(expected_rules "$DEFAULT_DIR" domain,private)"
check_window setup "$DEFAULT_DIR"
run "setup: uninstall" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "setup: uninstall" "$DEFAULT_DIR" "$PATH_BEFORE" ""
# An administrator's own entry for the folder (written otherwise) and own rule "Netvora".
own_path="$PATH_BEFORE;c:\\program files\\netvora\\"
set_system_path "$own_path"
own_rule="name=Netvora | dir=in | action=allow | protocol=UDP | localport=50005,27700"
printf 'name=Netvora\tdir=in\taction=allow\tprotocol=UDP\tlocalport=50005,27700\n' \
  >"$WINEPREFIX/drive_c/windows/netsh-stand-in-rules.txt"
run "setup: over an administrator's own" 0 wine "$installer" /S /FIREWALL_PROFILE=domain,private,public
check_installed "setup: over an administrator's own" "$SETUP_KEY" "$DEFAULT_DIR" "$own_path"
check_rules "setup: over an administrator's own" \
  "$own_rule
$(expected_rules "$DEFAULT_DIR" domain,private,public)"
run "setup: uninstall over an administrator's own" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "setup: uninstall over an administrator's own" "$DEFAULT_DIR" "$own_path" "$own_rule"
# The folder on the PATH through an environment variable: no second entry, and it stays.
variable_path="$PATH_BEFORE;%ProgramFiles%\\Netvora"
set_system_path "$variable_path"
run "setup: over %ProgramFiles%\\Netvora" 0 wine "$installer" /S /FIREWALL=0
# (wine's prompts do not expand a variable in the PATH, so the CLI is not looked for there.)
[ "$(system_path)" = "$variable_path" ] ||
  fail "setup: over %ProgramFiles%\\Netvora: the system PATH is '$(system_path)'"
run "setup: uninstall over %ProgramFiles%\\Netvora" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "setup: uninstall over %ProgramFiles%\\Netvora" "$DEFAULT_DIR" "$variable_path" "$own_rule"

echo "windows_installer_test: msi"
new_prefix msi
msi_key=$MSI_KEY
run "msi: install" 0 wine msiexec /i "$msi" /qn
check_installed "msi: install" "$msi_key" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
check_rules "msi: install" "$(expected_rules "$DEFAULT_DIR" domain,private)"
check_window msi "$DEFAULT_DIR"
run "msi: uninstall" 0 wine msiexec /x "$msi" /qn
check_removed "msi: uninstall" "$DEFAULT_DIR" "$PATH_BEFORE" ""
# Into a folder of its own, then a rebuild of the same version (another package code) over
# it, which puts back a file that went missing.
custom_dir='C:\Tools\Netvora MSI'
run "msi: custom folder" 0 wine msiexec /i "$msi" /qn "INSTALLDIR=$custom_dir"
check_installed "msi: custom folder" "$msi_key" "$custom_dir" "$PATH_BEFORE;$custom_dir"
check_rules "msi: custom folder" "$(expected_rules "$custom_dir" domain,private)"
rebuild=$work/rebuild.msi
cp "$msi" "$rebuild"
msibuild "$rebuild" -s "Netvora" "The Netvora developers" "x64;1033" \
  "{$(tr a-z A-Z </proc/sys/kernel/random/uuid)}"
rm "$(unix_dir "$custom_dir")/README.txt"
# A second package of an installed version is no second product (Windows refuses it with
# 1638; wine's msiexec takes the installed one's), and it goes over it with REINSTALL.
timeout 300 wine msiexec /i "$rebuild" /qn >/dev/null 2>&1 || true
timeout 120 wineserver --wait || true
[ "$(netvora_entries | wc -l)" -eq 1 ] || fail "msi: a rebuild made a second entry"
run "msi: rebuild over it" 0 wine msiexec /i "$rebuild" REINSTALL=ALL REINSTALLMODE=vamus /qn
check_installed "msi: rebuild over it" "$msi_key" "$custom_dir" "$PATH_BEFORE;$custom_dir"
check_rules "msi: rebuild over it" "$(expected_rules "$custom_dir" domain,private)"
run "msi: uninstall from its folder" 0 wine msiexec /x "$product_code" /qn
check_removed "msi: uninstall from its folder" "$custom_dir" "$PATH_BEFORE" ""
# A build of this version that was made with another product code, replaced.
other=$work/other-code.msi
cp "$msi" "$other"
msibuild "$other" -q "UPDATE \`Property\` SET \`Value\` = '{0E1D2C3B-4A59-4687-9A8B-7C6D5E4F3A2B}' WHERE \`Property\` = 'ProductCode'"
run "msi: a build with another product code" 0 wine msiexec /i "$other" /qn
run "msi: this build over it" 0 wine msiexec /i "$msi" /qn
check_installed "msi: this build over it" "$msi_key" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
check_rules "msi: this build over it" "$(expected_rules "$DEFAULT_DIR" domain,private)"
run "msi: uninstall after the other build" 0 wine msiexec /x "$product_code" /qn
check_removed "msi: uninstall after the other build" "$DEFAULT_DIR" "$PATH_BEFORE" ""

# A step that fails after the PATH entry and the rules were made (a copy of the package
# with one more action that fails): the installation is rolled back whole.
failing=$work/failing.msi
cp "$msi" "$failing"
msibuild "$failing" \
  -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('FailHere', 3090, 'helper', 'no-such-step')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Condition\`, \`Sequence\`) VALUES ('FailHere', 'NOT REMOVE', 4030)"
timeout 300 wine msiexec /i "$failing" /qn >/dev/null 2>&1 && fail "msi: the failing package installed"
timeout 120 wineserver --wait || true
check_removed "msi: a failed installation" "$DEFAULT_DIR" "$PATH_BEFORE" ""

echo "windows_installer_test: firewall"
new_prefix firewall
touch "$WINEPREFIX/drive_c/windows/netsh-stand-in-fails"
run "firewall: msi where netsh fails" 0 wine msiexec /i "$msi" /qn
check_installed "firewall: msi where netsh fails" "$msi_key" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
check_rules "firewall: msi where netsh fails" ""
run "firewall: msi uninstall where netsh fails" 0 wine msiexec /x "$msi" /qn
check_removed "firewall: msi uninstall where netsh fails" "$DEFAULT_DIR" "$PATH_BEFORE" ""
run "firewall: setup where netsh fails" 2 wine "$installer" /S
check_installed "firewall: setup where netsh fails" "$SETUP_KEY" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
run "firewall: setup uninstall where netsh fails" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "firewall: setup uninstall where netsh fails" "$DEFAULT_DIR" "$PATH_BEFORE" ""
rm "$WINEPREFIX/drive_c/windows/netsh-stand-in-fails"
run "firewall: msi asked for no rules" 0 wine msiexec /i "$msi" /qn NETVORA_FIREWALL=0
check_rules "firewall: msi asked for no rules" ""
run "firewall: msi asked for no rules, uninstall" 0 wine msiexec /x "$msi" /qn
run "firewall: setup asked for no rules" 0 wine "$installer" /S /FIREWALL=0
check_rules "firewall: setup asked for no rules" ""
run "firewall: setup asked for no rules, uninstall" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "firewall: asked for no rules" "$DEFAULT_DIR" "$PATH_BEFORE" ""

echo "windows_installer_test: mixed"
new_prefix mixed
run "mixed: setup" 0 wine "$installer" /S
# Windows Installer's status for a failed launch condition: 1603.
timeout 300 wine msiexec /i "$msi" /qn && fail "mixed: the .msi installed beside setup.exe's installation"
timeout 120 wineserver --wait || true
check_installed "mixed: the .msi refused" "$SETUP_KEY" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
check_rules "mixed: the .msi refused" "$(expected_rules "$DEFAULT_DIR" domain,private)"
run "mixed: setup uninstall" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "mixed: setup uninstall" "$DEFAULT_DIR" "$PATH_BEFORE" ""
run "mixed: msi" 0 wine msiexec /i "$msi" /qn "INSTALLDIR=$custom_dir"
run "mixed: setup over the msi" 0 wine "$installer" /S
check_installed "mixed: setup over the msi" "$SETUP_KEY" "$DEFAULT_DIR" "$PATH_BEFORE;$DEFAULT_DIR"
check_rules "mixed: setup over the msi" "$(expected_rules "$DEFAULT_DIR" domain,private)"
[ ! -e "$(unix_dir "$custom_dir")" ] || fail "mixed: the .msi's files are left in $custom_dir"
run "mixed: setup uninstall after the msi" 0 wine "$DEFAULT_DIR\\uninstall.exe" /S
check_removed "mixed: setup uninstall after the msi" "$DEFAULT_DIR" "$PATH_BEFORE" ""

echo "windows_installer_test: both packages installed, replaced and uninstalled silently as" \
  "deployment tools run them, with the CLI on PATH and the firewall rules, and left no trace"

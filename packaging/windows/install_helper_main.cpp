// netvora-install-helper.exe: what the Windows installers (NSIS and .msi) do to the system
// beyond copying files, in one place. Runs as administrator (the .msi runs it as the
// system), from the install folder.
//   netvora-install-helper add-path FOLDER            FOLDER on the system PATH
//   netvora-install-helper remove-path                the entry that add-path made, taken off
//   netvora-install-helper add-rules FOLDER [PROFILES] the inbound firewall rules
//   netvora-install-helper remove-rules               the rules taken away again
// The PATH is the machine's (HKLM ...\Session Manager\Environment, value Path), edited in
// place whatever its length (an installer script's strings hold only 1024 characters), its
// type (REG_EXPAND_SZ) and every other entry kept; programs started afterwards see it. A
// folder that the PATH names already, however written (%ProgramFiles%\Netvora,
// C:\PROGRA~1\Netvora, other case), gets no second entry; the entry added is remembered
// (HKLM\Software\Netvora, value PathEntry), and only that entry is taken off again, so an
// administrator's own entry for the folder stays.
// The firewall rules are one per program that listens (netvora.exe and netvora-cli.exe,
// each named by its path): inbound UDP 50005 and 27700, for the profiles given (domain and
// private unless PROFILES, a comma-separated list of domain, private and public in any
// case, says otherwise). They carry names of their own ("Netvora setup: netvora.exe"), so
// rules that an administrator made, "Netvora" included, are never touched.
// Exit status 0 when everything was done, 1 when something failed (said on standard
// error), 2 for bad usage.
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "packaging/windows/path_entries.h"

namespace {

constexpr const wchar_t* ENVIRONMENT_KEY =
    L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
constexpr const wchar_t* NETVORA_KEY = L"Software\\Netvora";
constexpr const wchar_t* PATH_ENTRY_VALUE = L"PathEntry";
constexpr const wchar_t* RULE_PREFIX = L"Netvora setup: ";
constexpr const wchar_t* RULE_PROGRAMS[] = {L"netvora.exe", L"netvora-cli.exe"};
constexpr const wchar_t* DEFAULT_PROFILES = L"domain,private";
constexpr DWORD NETSH_WAIT_MS = 60000;

void Say(const std::wstring& text) {
  std::fwprintf(stderr, L"netvora-install-helper: %ls\n", text.c_str());
}

// Reads a text value of an open key and its type; false when it cannot be read. A missing
// value reads as empty, with `*missing` set.
bool ReadText(HKEY key, const wchar_t* name, std::wstring* text, DWORD* type, bool* missing) {
  DWORD size = 0;
  *missing = false;
  LSTATUS status = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
  if (status == ERROR_FILE_NOT_FOUND) {
    text->clear();
    *type = REG_EXPAND_SZ;
    *missing = true;
    return true;
  }
  for (int tries = 0; tries < 3 && status == ERROR_SUCCESS; ++tries) {
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status =
        RegQueryValueExW(key, name, nullptr, type, reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status != ERROR_SUCCESS) break;
    if (*type != REG_SZ && *type != REG_EXPAND_SZ) {
      Say(std::wstring(L"the value ") + name + L" is not text; it is left as it is");
      return false;
    }
    text->assign(buffer.data(), got / sizeof(wchar_t));
    while (!text->empty() && text->back() == L'\0') text->pop_back();
    return true;
  }
  Say(std::wstring(L"cannot read the value ") + name + L" (error " + std::to_wstring(status) +
      L")");
  return false;
}

bool WriteText(HKEY key, const wchar_t* name, DWORD type, const std::wstring& text) {
  const LSTATUS written =
      RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  if (written != ERROR_SUCCESS) {
    Say(std::wstring(L"cannot write the value ") + name + L" (error " + std::to_wstring(written) +
        L")");
  }
  return written == ERROR_SUCCESS;
}

// The entry that add-path made, or empty when it made none.
std::wstring RememberedPathEntry() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, NETVORA_KEY, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::wstring();
  }
  std::wstring entry;
  DWORD type = REG_SZ;
  bool missing = false;
  if (!ReadText(key, PATH_ENTRY_VALUE, &entry, &type, &missing)) entry.clear();
  RegCloseKey(key);
  return entry;
}

bool RememberPathEntry(const std::wstring& entry) {
  HKEY key = nullptr;
  const LSTATUS created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, NETVORA_KEY, 0, nullptr, 0,
                                          KEY_SET_VALUE, nullptr, &key, nullptr);
  if (created != ERROR_SUCCESS) {
    Say(L"cannot open HKLM\\Software\\Netvora (error " + std::to_wstring(created) + L")");
    return false;
  }
  const bool done = WriteText(key, PATH_ENTRY_VALUE, REG_SZ, entry);
  RegCloseKey(key);
  return done;
}

// Forgets the entry, and removes HKLM\Software\Netvora when nothing else is kept there (the
// .msi keeps its install folder there while it is installed).
void ForgetPathEntry() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, NETVORA_KEY, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS) {
    return;
  }
  RegDeleteValueW(key, PATH_ENTRY_VALUE);
  DWORD subkeys = 0;
  DWORD values = 0;
  const bool empty =
      RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                       nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
      subkeys == 0 && values == 0;
  RegCloseKey(key);
  if (empty) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, NETVORA_KEY, KEY_WOW64_64KEY, 0);
}

// A PATH entry as Windows opens it: environment variables expanded, short names long.
std::wstring ResolvePathEntry(const std::wstring& entry) {
  std::wstring resolved = entry;
  const DWORD expandedLength = ExpandEnvironmentStringsW(entry.c_str(), nullptr, 0);
  if (expandedLength > 0) {
    std::vector<wchar_t> expanded(expandedLength + 1, L'\0');
    if (ExpandEnvironmentStringsW(entry.c_str(), expanded.data(), expandedLength + 1) > 0) {
      resolved = expanded.data();
    }
  }
  const DWORD longLength = GetLongPathNameW(resolved.c_str(), nullptr, 0);
  if (longLength > 0) {
    std::vector<wchar_t> longName(longLength + 1, L'\0');
    if (GetLongPathNameW(resolved.c_str(), longName.data(), longLength + 1) > 0) {
      resolved = longName.data();
    }
  }
  return resolved;
}

// Tells running programs (Explorer above all) that the environment changed.
void AnnounceEnvironment() {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                      SMTO_ABORTIFHUNG, 5000, &result);
}

// Puts the folder on the machine's PATH unless an entry names it, or (folder empty) takes
// the remembered entry off.
bool ChangeMachinePath(const std::wstring& folder) {
  const bool add = !folder.empty();
  const std::wstring remembered = add ? std::wstring() : RememberedPathEntry();
  if (!add && remembered.empty()) return true;  // none was added: nothing to take off
  HKEY key = nullptr;
  const LSTATUS opened =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, ENVIRONMENT_KEY, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
  if (opened != ERROR_SUCCESS) {
    Say(L"cannot open the system environment (error " + std::to_wstring(opened) + L")");
    return false;
  }
  std::wstring path;
  DWORD type = REG_EXPAND_SZ;
  bool missing = false;
  bool done = ReadText(key, L"Path", &path, &type, &missing);
  bool changed = false;
  if (done && add) {
    if (HasExactPathEntry(path, folder)) {
      // Ours (or an earlier installer's, written the same way): taken off at uninstall.
      done = RememberPathEntry(folder);
    } else if (!HasPathEntry(path, folder, ResolvePathEntry)) {
      // Remembered first: a PATH entry nobody remembers would stay for ever.
      done = RememberPathEntry(folder) &&
             WriteText(key, L"Path", type, WithPathEntry(path, folder, ResolvePathEntry));
      changed = done;
    }
  } else if (done) {
    const std::wstring kept = WithoutPathEntry(path, remembered);
    if (kept != path) {
      done = WriteText(key, L"Path", type, kept);
      changed = done;
    }
    if (done) ForgetPathEntry();
  }
  RegCloseKey(key);
  if (changed) AnnounceEnvironment();
  return done;
}

// Runs the system's netsh with the arguments; its exit status, or -1 when it did not run.
int RunNetsh(const std::wstring& arguments) {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return -1;
  const std::wstring program = std::wstring(system) + L"\\netsh.exe";
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
    return -1;
  }
  DWORD status = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, NETSH_WAIT_MS) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process.hProcess, &status)) {
    status = static_cast<DWORD>(-1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

// Whether `profiles` is a comma-separated list of domain, private and public (it goes on
// netsh's command line, so nothing else may pass).
bool ValidProfiles(const std::wstring& profiles) {
  size_t start = 0;
  for (;;) {
    const size_t end = profiles.find(L',', start);
    const std::wstring profile =
        profiles.substr(start, end == std::wstring::npos ? end : end - start);
    if (profile != L"domain" && profile != L"private" && profile != L"public") return false;
    if (end == std::wstring::npos) return true;
    start = end + 1;
  }
}

// Removes the rules of our names (there are none the first time; that is no failure).
void RemoveFirewallRules() {
  for (const wchar_t* program : RULE_PROGRAMS) {
    RunNetsh(L"advfirewall firewall delete rule name=\"" + std::wstring(RULE_PREFIX) + program +
             L"\"");
  }
}

// Makes the rules anew, so that an installation over another leaves one of each.
bool AddFirewallRules(const std::wstring& folder, const std::wstring& profiles) {
  RemoveFirewallRules();
  bool done = true;
  for (const wchar_t* program : RULE_PROGRAMS) {
    const std::wstring name = std::wstring(RULE_PREFIX) + program;
    const int status = RunNetsh(L"advfirewall firewall add rule name=\"" + name +
                                L"\" dir=in action=allow program=\"" + folder + L"\\" + program +
                                L"\" protocol=UDP localport=50005,27700 profile=" + profiles);
    if (status != 0) {
      Say(L"netsh could not add the firewall rule \"" + name + L"\" (status " +
          std::to_wstring(status) + L"); add it as README.txt says");
      done = false;
    }
  }
  return done;
}

int Usage() {
  std::fwprintf(stderr,
                L"usage: netvora-install-helper add-path FOLDER | remove-path |"
                L" add-rules FOLDER [PROFILES] | remove-rules\n");
  return 2;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args;
  for (int i = 1; arguments != nullptr && i < count; ++i) args.push_back(arguments[i]);
  if (arguments != nullptr) LocalFree(arguments);
  if (args.empty()) return Usage();
  const std::wstring verb = args[0];
  std::wstring folder = args.size() > 1 ? args[1] : L"";
  // Windows Installer gives its folders with a backslash at the end: "C:\Program Files\Netvora\".
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  if (verb == L"add-path" && args.size() == 2 && !folder.empty()) {
    return ChangeMachinePath(folder) ? 0 : 1;
  }
  if (verb == L"remove-path" && args.size() == 1) return ChangeMachinePath(L"") ? 0 : 1;
  if (verb == L"add-rules" && (args.size() == 2 || args.size() == 3) && !folder.empty()) {
    std::wstring profiles = args.size() == 3 ? args[2] : DEFAULT_PROFILES;
    for (wchar_t& c : profiles) {
      if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    if (!ValidProfiles(profiles)) {
      Say(L"no such firewall profiles: \"" + profiles +
          L"\" (give domain, private and public, separated by commas)");
      return 2;
    }
    return AddFirewallRules(folder, profiles) ? 0 : 1;
  }
  if (verb == L"remove-rules" && args.size() == 1) {
    RemoveFirewallRules();
    return 0;
  }
  return Usage();
}

// netvora-install-helper.exe: what the Windows installers (NSIS and .msi) do to the system
// beyond copying files, in one place. Runs as administrator, from the install folder.
//   netvora-install-helper install FOLDER     FOLDER on the system PATH; the firewall rule
//   netvora-install-helper uninstall FOLDER   both taken away again
// The PATH is the machine's (HKLM ...\Session Manager\Environment, value Path), edited in
// place whatever its length (an installer script's strings hold only 1024 characters), its
// type (REG_EXPAND_SZ) and every other entry kept; programs started afterwards see it. The
// firewall rule is the inbound rule "Netvora" for UDP 50005 and 27700 that netsh makes, as
// the README gives it. Exit status 0 when everything was done, 1 when something failed (said
// on standard error), 2 for bad usage.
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
constexpr const wchar_t* RULE_NAME = L"Netvora";
constexpr DWORD NETSH_WAIT_MS = 60000;

void Say(const std::wstring& text) {
  std::fwprintf(stderr, L"netvora-install-helper: %ls\n", text.c_str());
}

// Reads the machine's PATH value and its type; false when the key cannot be opened. A
// missing value reads as an empty REG_EXPAND_SZ.
bool ReadMachinePath(HKEY key, std::wstring* path, DWORD* type) {
  DWORD size = 0;
  LSTATUS status = RegQueryValueExW(key, L"Path", nullptr, type, nullptr, &size);
  if (status == ERROR_FILE_NOT_FOUND) {
    path->clear();
    *type = REG_EXPAND_SZ;
    return true;
  }
  for (int tries = 0; tries < 3 && status == ERROR_SUCCESS; ++tries) {
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
    status =
        RegQueryValueExW(key, L"Path", nullptr, type, reinterpret_cast<BYTE*>(buffer.data()), &got);
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
      continue;
    }
    if (status != ERROR_SUCCESS) break;
    if (*type != REG_SZ && *type != REG_EXPAND_SZ) {
      Say(L"the system PATH is not text; it is left as it is");
      return false;
    }
    path->assign(buffer.data(), got / sizeof(wchar_t));
    while (!path->empty() && path->back() == L'\0') path->pop_back();
    return true;
  }
  Say(L"cannot read the system PATH (error " + std::to_wstring(status) + L")");
  return false;
}

// Puts the folder on the machine's PATH, or takes it off; tells running programs.
bool ChangeMachinePath(const std::wstring& folder, bool add) {
  HKEY key = nullptr;
  const LSTATUS opened =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, ENVIRONMENT_KEY, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key);
  if (opened != ERROR_SUCCESS) {
    Say(L"cannot open the system environment (error " + std::to_wstring(opened) + L")");
    return false;
  }
  std::wstring path;
  DWORD type = REG_EXPAND_SZ;
  bool done = ReadMachinePath(key, &path, &type);
  if (done) {
    const std::wstring changed = add ? WithPathEntry(path, folder) : WithoutPathEntry(path, folder);
    if (changed != path) {
      const LSTATUS written =
          RegSetValueExW(key, L"Path", 0, type, reinterpret_cast<const BYTE*>(changed.c_str()),
                         static_cast<DWORD>((changed.size() + 1) * sizeof(wchar_t)));
      done = written == ERROR_SUCCESS;
      if (!done) Say(L"cannot write the system PATH (error " + std::to_wstring(written) + L")");
    }
  }
  RegCloseKey(key);
  if (done) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(L"Environment"), SMTO_ABORTIFHUNG, 5000, &result);
  }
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

// Removes every rule named "Netvora" (there is none the first time; that is no failure), and
// with `add` makes it anew, so that an installation over another leaves one rule.
bool ChangeFirewallRule(bool add) {
  const std::wstring name = std::wstring(L"name=\"") + RULE_NAME + L"\"";
  RunNetsh(L"advfirewall firewall delete rule " + name);
  if (!add) return true;
  const int status = RunNetsh(L"advfirewall firewall add rule " + name +
                              L" dir=in action=allow protocol=UDP localport=50005,27700");
  if (status != 0) {
    Say(L"netsh could not add the firewall rule \"Netvora\" (status " + std::to_wstring(status) +
        L"); add it as the README says");
  }
  return status == 0;
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  const std::wstring verb = arguments != nullptr && count == 3 ? arguments[1] : L"";
  std::wstring folder = arguments != nullptr && count == 3 ? arguments[2] : L"";
  // Windows Installer gives its folders with a backslash at the end: "C:\Program Files\Netvora\".
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  if (arguments != nullptr) LocalFree(arguments);
  if ((verb != L"install" && verb != L"uninstall") || folder.empty()) {
    std::fwprintf(stderr, L"usage: netvora-install-helper install|uninstall FOLDER\n");
    return 2;
  }
  const bool add = verb == L"install";
  const bool pathChanged = ChangeMachinePath(folder, add);
  const bool ruleChanged = ChangeFirewallRule(add);
  return pathChanged && ruleChanged ? 0 : 1;
}

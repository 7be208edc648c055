// A stand-in for Windows' netsh.exe under wine, whose netsh has no firewall: the installer
// tests put it in the wine prefix's system folder, and it keeps the firewall rules that it is
// given as lines of %SystemRoot%\netsh-stand-in-rules.txt, so that a test can see what the
// installers added and removed. It knows what they use:
//   netsh advfirewall firewall add rule name=N ARGS...   adds the line "name=N<TAB>ARGS...",
//                                                         one argument per field
//   netsh advfirewall firewall delete rule name=N        removes every rule named exactly N;
//                                                         exit 1 when there was none, as netsh
// While %SystemRoot%\netsh-stand-in-fails exists, every command fails (exit 1), as netsh
// does where another product runs the firewall.
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::wstring WindowsFile(const wchar_t* name) {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  return std::wstring(windows) + L"\\" + name;
}

std::wstring RulesFile() { return WindowsFile(L"netsh-stand-in-rules.txt"); }

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::vector<std::string> ReadRules() {
  std::vector<std::string> rules;
  std::ifstream file(RulesFile().c_str());
  for (std::string line; std::getline(file, line);) rules.push_back(line);
  return rules;
}

bool WriteRules(const std::vector<std::string>& rules) {
  std::ofstream file(RulesFile().c_str(), std::ios::trunc);
  for (const std::string& rule : rules) file << rule << "\n";
  return static_cast<bool>(file.flush());
}

}  // namespace

int main() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(Narrow(wide[i]));
  if (args.size() < 5 || args[0] != "advfirewall" || args[1] != "firewall" || args[3] != "rule" ||
      args[4].rfind("name=", 0) != 0) {
    std::printf("The following command was not found.\n");
    return 1;
  }
  if (GetFileAttributesW(WindowsFile(L"netsh-stand-in-fails").c_str()) != INVALID_FILE_ATTRIBUTES) {
    std::printf("An error occurred while attempting to contact the Windows Firewall service.\n");
    return 1;
  }
  std::vector<std::string> rules = ReadRules();
  if (args[2] == "add") {
    std::string rule;
    for (size_t i = 4; i < args.size(); ++i) rule += (i > 4 ? "\t" : "") + args[i];
    rules.push_back(rule);
    std::printf("Ok.\n");
    return WriteRules(rules) ? 0 : 1;
  }
  if (args[2] == "delete") {
    std::vector<std::string> kept;
    for (const std::string& rule : rules) {
      if (rule.substr(0, rule.find('\t')) != args[4]) kept.push_back(rule);
    }
    if (kept.size() == rules.size()) {
      std::printf("No rules match the specified criteria.\n");
      return 1;
    }
    std::printf("Deleted %u rule(s).\nOk.\n", static_cast<unsigned>(rules.size() - kept.size()));
    return WriteRules(kept) ? 0 : 1;
  }
  std::printf("The following command was not found.\n");
  return 1;
}

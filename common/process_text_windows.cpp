// The Windows side of the process's text: UTF-16 from and to the system, UTF-8 inside.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h:
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <vector>

#include "common/process_text.h"

namespace {

std::wstring WideOf(const std::string& utf8) {
  if (utf8.empty()) return std::wstring();
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (size <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), size);
  return wide;
}

std::string Utf8Of(const wchar_t* wide, size_t length) {
  if (length == 0) return std::string();
  const int count = static_cast<int>(length);
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, count, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::string Utf8Of(const std::wstring& wide) { return Utf8Of(wide.data(), wide.size()); }

// The bytes of a UTF-8 character that starts with `lead`; 1 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  return lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
}

// A stream buffer that shows UTF-8 text on a console through WriteConsoleW. A character
// split between two flushes waits for its last bytes.
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : m_hConsole(console) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    m_strPending += traits_type::to_char_type(c);
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    m_strPending.append(text, static_cast<size_t>(count));
    return count;
  }
  int sync() override {
    // Up to the last character that is complete.
    size_t complete = m_strPending.size();
    for (size_t back = 1; back <= 3 && back <= m_strPending.size(); ++back) {
      const auto byte = static_cast<unsigned char>(m_strPending[m_strPending.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      if (SequenceLength(byte) > back) complete = m_strPending.size() - back;
      break;
    }
    const std::wstring wide = WideOf(m_strPending.substr(0, complete));
    m_strPending.erase(0, complete);
    size_t written = 0;
    while (written < wide.size()) {
      DWORD done = 0;
      const DWORD part = static_cast<DWORD>(std::min<size_t>(wide.size() - written, 8192));
      if (!WriteConsoleW(m_hConsole, wide.data() + written, part, &done, nullptr) || done == 0)
        return -1;
      written += done;
    }
    return 0;
  }

 private:
  HANDLE m_hConsole;
  std::string m_strPending;
};

// Binary mode for the stream's descriptor, and the console buffer when it is a console.
// The buffer lives as long as the process: the streams are flushed after main returns.
void PrepareStream(FILE* file, DWORD handleId, std::ostream& stream) {
  std::fflush(file);
  _setmode(_fileno(file), _O_BINARY);
  const HANDLE handle = GetStdHandle(handleId);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) return;
  stream.flush();
  stream.rdbuf(new ConsoleBuffer(handle));
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8Of(std::wstring(wide[i])));
  LocalFree(wide);
  return arguments;
}

std::string EnvironmentText(const char* name) {
  const std::wstring wideName = WideOf(name);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0) return std::string();
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
  if (length == 0 || length >= size) return std::string();
  value.resize(length);
  return Utf8Of(value);
}

namespace {

// Whether this process runs as the system (LocalSystem), as deployment tools (Intune, a
// computer's startup scripts, a scheduled task) run scripts.
bool RunsAsSystem() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<unsigned char> buffer(size);
  bool system = false;
  if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
    const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    system = IsWellKnownSid(user->User.Sid, WinLocalSystemSid) != FALSE;
  }
  CloseHandle(token);
  return system;
}

}  // namespace

// The system's own profile is no place an administrator looks: a run as the system keeps
// its state for the machine, in %ProgramData%.
std::string UserStateFolder() {
  if (RunsAsSystem()) {
    const std::string machine = EnvironmentText("ProgramData");
    if (!machine.empty()) return machine;
  }
  return EnvironmentText("LOCALAPPDATA");
}

std::filesystem::path PathOfText(const std::string& utf8) {
  return std::filesystem::path(WideOf(utf8));
}

std::string TextOfPath(const std::filesystem::path& path) { return Utf8Of(path.wstring()); }

std::string SystemErrorText(int code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string message = length > 0 ? Utf8Of(text, length) : std::string();
  if (text != nullptr) LocalFree(text);
  // The system's texts end with a full stop and a line break.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(code) : message;
}

std::string ErrorCodeText(const std::error_code& error) {
  return error.category() == std::system_category() ? SystemErrorText(error.value())
                                                    : error.message();
}

void UseUtf8StandardStreams() {
  PrepareStream(stdout, STD_OUTPUT_HANDLE, std::cout);
  PrepareStream(stderr, STD_ERROR_HANDLE, std::cerr);
  std::clog.rdbuf(std::cerr.rdbuf());
}

#include "common/debug_trace.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

std::mutex g_traceMutex;
int g_nTraceState = -1;  // -1: not yet read from the environment, 0 off, 1 on
std::string* g_pCapture = nullptr;

bool TraceEnabledLocked() {
  if (g_nTraceState < 0) {
    const char* value = std::getenv("NETVORA_DEBUG_TRACE");
    g_nTraceState = (value != nullptr && std::strcmp(value, "1") == 0) ? 1 : 0;
  }
  return g_nTraceState == 1;
}

}  // namespace

void DebugTrace(const char* text) {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  if (g_pCapture != nullptr) g_pCapture->append(text);
  if (!TraceEnabledLocked()) return;
  std::fputs(text, stderr);
#ifdef _WIN32
  // A window program has no standard error: the system's debug output carries the trace to
  // a debugger or a debug-output viewer (under wine: WINEDEBUG=warn+debugstr).
  OutputDebugStringA(text);
#endif
}

bool DebugTraceEnabled() {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  return g_pCapture != nullptr || TraceEnabledLocked();
}

void SetDebugTraceCapture(std::string* capture) {
  std::lock_guard<std::mutex> lock(g_traceMutex);
  g_pCapture = capture;
}

// Debug trace of the core and the window (OutputDebugStringA): text for a developer, written to
// standard error, and on Windows also to the system's debug output, only while the environment
// variable NETVORA_DEBUG_TRACE is 1 (read at the first call). Thread-safe.
#pragma once

#include <string>

void DebugTrace(const char* text);

// Whether the trace is written anywhere (to the output or a capture): a caller whose text
// takes work to compose asks first.
bool DebugTraceEnabled();

// Everything traced while `capture` is non-null is appended to it as well (for tests);
// pass nullptr to stop capturing.
void SetDebugTraceCapture(std::string* capture);

// The language of the window's texts in a test. On POSIX the code page is read from the
// locale variables at each call, so a test can switch it; on Windows it is the system's,
// fixed when the process starts, so a case in another language runs in a process of its
// own (under wine: started with LANG=ko_KR.UTF-8, which wine turns into code page 949).
// Use on the test's thread.
#pragma once

// Puts the process in English before each test where it can switch its language; leaves it
// in its own language where it cannot.
void ResetLanguage();

// Puts the process in the language of `locale` (e.g. "ko_KR.UTF-8") where it can switch;
// returns whether SystemCodePage() now is that locale's code page. A test skips its case
// when it is false: another process runs it.
[[nodiscard]] bool UseLanguage(const char* locale);

// The folders of a Windows PATH value ("C:\Windows\system32;%SystemRoot%;..."): one folder
// added when it is missing, or every entry naming it removed, with every other entry kept
// exactly as it was. Entries compare as Windows compares folder names: ASCII letters in
// either case, surrounding quotes and a trailing backslash not counted. The installers' helper
// (install_helper_main.cpp) puts the install folder on the system PATH with it. Pure;
// thread-safe.
#pragma once

#include <string>

// Whether two PATH entries name the same folder.
bool SamePathEntry(const std::wstring& a, const std::wstring& b);

// `path` with `folder` appended as its last entry, or `path` unchanged when an entry names
// the folder already.
std::wstring WithPathEntry(const std::wstring& path, const std::wstring& folder);

// `path` without the entries that name `folder` (and without the separators before them).
std::wstring WithoutPathEntry(const std::wstring& path, const std::wstring& folder);

// The folders of a Windows PATH value ("C:\Windows\system32;%SystemRoot%;..."): whether a
// folder is on it already, one folder added when it is missing, and one entry that an
// installer added taken off again, with every other entry kept exactly as it was. Entries
// compare as Windows opens them: through a resolver that expands environment variables and
// short names (the installers' helper gives Windows' own, install_helper_main.cpp), then
// with ASCII letters in either case, surrounding quotes and a trailing backslash not
// counted. Pure; thread-safe.
#pragma once

#include <functional>
#include <string>

// Turns a PATH entry into the folder it names as Windows opens it ("%ProgramFiles%\Netvora"
// and "C:\PROGRA~1\Netvora" both to "C:\Program Files\Netvora"); an entry it cannot resolve
// comes back as it is.
using PathResolver = std::function<std::wstring(const std::wstring& entry)>;

// Whether two PATH entries name the same folder once resolved.
bool SamePathEntry(const std::wstring& a, const std::wstring& b,
                   const PathResolver& resolve = nullptr);

// Whether an entry of `path` names `folder`.
bool HasPathEntry(const std::wstring& path, const std::wstring& folder,
                  const PathResolver& resolve = nullptr);

// Whether `path` holds `entry` as one of its entries, exactly as written.
bool HasExactPathEntry(const std::wstring& path, const std::wstring& entry);

// `path` with `folder` appended as its last entry, or `path` unchanged when an entry names
// the folder already.
std::wstring WithPathEntry(const std::wstring& path, const std::wstring& folder,
                           const PathResolver& resolve = nullptr);

// `path` without the entries written exactly as `entry` (and without the separators before
// them): what an installer added goes, an entry that only names the same folder (one that
// an administrator wrote) stays.
std::wstring WithoutPathEntry(const std::wstring& path, const std::wstring& entry);

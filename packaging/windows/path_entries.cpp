/*
 * Compares, adds and removes PATH entries as text: Entries splits a value on semicolons,
 * Normalized reduces an entry to a comparable folder through the caller's resolver, and the public
 * functions use either that normalized match or an exact match, rebuilding the value only when an
 * entry is added or removed.
 */
#include "packaging/windows/path_entries.h"

#include <vector>

namespace {

// Empty pieces are kept ("A;;B" gives A, empty, B; an empty value gives one empty entry), so that
// rejoining in WithoutPathEntry restores every other separator.
std::vector<std::wstring> Entries(const std::wstring& path) {
  std::vector<std::wstring> entries;
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(L';', start);
    entries.push_back(path.substr(start, end == std::wstring::npos ? end : end - start));
    if (end == std::wstring::npos) return entries;
    start = end + 1;
  }
}

// Strips spaces, tabs and quotes from both ends; an entry made only of them comes back empty.
std::wstring Unquoted(const std::wstring& entry) {
  const size_t begin = entry.find_first_not_of(L" \t\"");
  const size_t end = entry.find_last_not_of(L" \t\"");
  if (begin == std::wstring::npos) return std::wstring();
  return entry.substr(begin, end - begin + 1);
}

// The entry as it names its folder: resolved, no surrounding spaces or quotes, no trailing
// backslash (but "C:\" keeps its own), ASCII letters in upper case.
std::wstring Normalized(const std::wstring& entry, const PathResolver& resolve) {
  std::wstring folder = Unquoted(entry);
  if (folder.empty()) return folder;
  if (resolve) folder = Unquoted(resolve(folder));
  // The check before a trailing slash keeps a drive root: "C:\" stays as it is, while "C:\X\\"
  // becomes "C:\X".
  while (folder.size() > 1 && (folder.back() == L'\\' || folder.back() == L'/') &&
         folder[folder.size() - 2] != L':') {
    folder.pop_back();
  }
  for (wchar_t& c : folder) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    if (c == L'/') c = L'\\';
  }
  return folder;
}

}  // namespace

bool SamePathEntry(const std::wstring& a, const std::wstring& b, const PathResolver& resolve) {
  const std::wstring folder = Normalized(a, resolve);
  // An empty folder never matches, so the empty pieces of ";;" never count as naming the folder.
  return !folder.empty() && folder == Normalized(b, resolve);
}

bool HasPathEntry(const std::wstring& path, const std::wstring& folder,
                  const PathResolver& resolve) {
  for (const std::wstring& entry : Entries(path)) {
    if (SamePathEntry(entry, folder, resolve)) return true;
  }
  return false;
}

bool HasExactPathEntry(const std::wstring& path, const std::wstring& entry) {
  if (entry.empty()) return false;
  for (const std::wstring& each : Entries(path)) {
    if (each == entry) return true;
  }
  return false;
}

std::wstring WithPathEntry(const std::wstring& path, const std::wstring& folder,
                           const PathResolver& resolve) {
  if (HasPathEntry(path, folder, resolve)) return path;
  if (path.empty()) return folder;
  // A value that ends with a separator keeps ending with one, so that removing the entry
  // gives the value back as it was.
  if (path.back() == L';') return path + folder + L";";
  return path + L";" + folder;
}

std::wstring WithoutPathEntry(const std::wstring& path, const std::wstring& entry) {
  if (!HasExactPathEntry(path, entry)) return path;
  std::wstring kept;
  bool first = true;
  for (const std::wstring& each : Entries(path)) {
    // Every exact copy is dropped: taking "A" off "A;B;A" leaves "B".
    if (each == entry) continue;
    if (!first) kept += L';';
    kept += each;
    first = false;
  }
  return kept;
}

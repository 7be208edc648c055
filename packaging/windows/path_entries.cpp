#include "packaging/windows/path_entries.h"

#include <vector>

namespace {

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

// The entry as it names its folder: no surrounding spaces or quotes, no trailing backslash
// (but "C:\" keeps its own), ASCII letters in upper case.
std::wstring Normalized(const std::wstring& entry) {
  size_t begin = entry.find_first_not_of(L" \t\"");
  size_t end = entry.find_last_not_of(L" \t\"");
  if (begin == std::wstring::npos) return std::wstring();
  std::wstring folder = entry.substr(begin, end - begin + 1);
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

bool SamePathEntry(const std::wstring& a, const std::wstring& b) {
  const std::wstring folder = Normalized(a);
  return !folder.empty() && folder == Normalized(b);
}

std::wstring WithPathEntry(const std::wstring& path, const std::wstring& folder) {
  for (const std::wstring& entry : Entries(path)) {
    if (SamePathEntry(entry, folder)) return path;
  }
  if (path.empty()) return folder;
  // A value that ends with a separator keeps ending with one, so that removing the entry
  // gives the value back as it was.
  if (path.back() == L';') return path + folder + L";";
  return path + L";" + folder;
}

std::wstring WithoutPathEntry(const std::wstring& path, const std::wstring& folder) {
  std::wstring kept;
  bool first = true;
  for (const std::wstring& entry : Entries(path)) {
    if (SamePathEntry(entry, folder)) continue;
    if (!first) kept += L';';
    kept += entry;
    first = false;
  }
  return kept;
}

// The system PATH as the installers' helper changes it: one entry added or taken away,
// every other entry kept exactly.
#include "packaging/windows/path_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* FOLDER = L"C:\\Program Files\\Netvora";

TEST(PathEntries, AddingThenRemovingGivesThePathBack) {
  const struct {
    const char* name;
    std::wstring path;
    std::wstring added;
  } rows[] = {
      {"Windows' own", L"%SystemRoot%\\system32;%SystemRoot%",
       L"%SystemRoot%\\system32;%SystemRoot%;C:\\Program Files\\Netvora"},
      {"empty", L"", L"C:\\Program Files\\Netvora"},
      {"ending with a separator, empty entries inside", L"C:\\a;;C:\\b;",
       L"C:\\a;;C:\\b;C:\\Program Files\\Netvora;"},
      {"longer than an installer script's strings", std::wstring(3000, L'x') + L";C:\\y",
       std::wstring(3000, L'x') + L";C:\\y;C:\\Program Files\\Netvora"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.added, WithPathEntry(row.path, FOLDER));
    EXPECT_EQ(row.added, WithPathEntry(row.added, FOLDER));  // once only
    EXPECT_EQ(row.path, WithoutPathEntry(row.added, FOLDER));
  }
}

TEST(PathEntries, TheFolderIsFoundAsWindowsNamesItAndNothingElse) {
  const struct {
    const char* name;
    std::wstring path;
    std::wstring without;
  } rows[] = {
      {"other case, trailing backslash, quotes",
       L"C:\\a;c:\\program files\\NETVORA\\;\"C:\\Program Files\\Netvora\";C:\\b", L"C:\\a;C:\\b"},
      {"first and last", L"C:\\Program Files\\Netvora;C:\\a;C:\\Program Files\\Netvora", L"C:\\a"},
      {"folders that only begin or end alike",
       L"C:\\Program Files\\Netvora2;D:\\C:\\Program Files\\Netvora;C:\\Program Files",
       L"C:\\Program Files\\Netvora2;D:\\C:\\Program Files\\Netvora;C:\\Program Files"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.without, WithoutPathEntry(row.path, FOLDER));
  }
  EXPECT_TRUE(SamePathEntry(L"C:\\", L"c:\\"));
  EXPECT_FALSE(SamePathEntry(L"C:\\", L"C:"));
  EXPECT_FALSE(SamePathEntry(L"", L""));
}

}  // namespace

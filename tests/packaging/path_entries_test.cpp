// The system PATH as the installers' helper changes it: one entry added unless the folder
// is there already (however written), the entry it added taken away, every other entry kept
// exactly.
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
  // Windows' own resolution, as a table: environment variables and short names.
  const PathResolver resolve = [](const std::wstring& entry) -> std::wstring {
    if (entry == L"%ProgramFiles%\\Netvora") return L"C:\\Program Files\\Netvora";
    if (entry == L"C:\\PROGRA~1\\Netvora\\") return L"C:\\Program Files\\Netvora\\";
    if (entry == L"%ProgramFiles%") return L"C:\\Program Files";
    return entry;
  };
  const struct {
    const char* name;
    std::wstring path;
    bool named;
  } rows[] = {
      {"other case, trailing backslash", L"C:\\a;c:\\program files\\NETVORA\\;C:\\b", true},
      {"quoted", L"\"C:\\Program Files\\Netvora\"", true},
      {"through an environment variable", L"C:\\a;%ProgramFiles%\\Netvora", true},
      {"by its short name", L"C:\\PROGRA~1\\Netvora\\;C:\\a", true},
      {"folders that only begin or end alike",
       L"C:\\Program Files\\Netvora2;D:\\C:\\Program Files\\Netvora;%ProgramFiles%", false},
      {"empty entries", L"C:\\a;;C:\\b", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.named, HasPathEntry(row.path, FOLDER, resolve));
    // Never a second entry for a folder that is there already.
    EXPECT_EQ(row.named ? row.path : row.path + L";" + FOLDER,
              WithPathEntry(row.path, FOLDER, resolve));
  }
  EXPECT_TRUE(SamePathEntry(L"C:\\", L"c:\\"));
  EXPECT_FALSE(SamePathEntry(L"C:\\", L"C:"));
  EXPECT_FALSE(SamePathEntry(L"", L""));
}

TEST(PathEntries, RemovingTakesOnlyTheEntryAsItWasAdded) {
  const struct {
    const char* name;
    std::wstring path;
    std::wstring without;
  } rows[] = {
      {"first and last", L"C:\\Program Files\\Netvora;C:\\a;C:\\Program Files\\Netvora", L"C:\\a"},
      // An administrator's own entries name the folder otherwise: they stay.
      {"written otherwise", L"C:\\a;c:\\program files\\netvora\\;%ProgramFiles%\\Netvora",
       L"C:\\a;c:\\program files\\netvora\\;%ProgramFiles%\\Netvora"},
      {"not there", L"C:\\a;C:\\b;", L"C:\\a;C:\\b;"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.without, WithoutPathEntry(row.path, FOLDER));
  }
  EXPECT_EQ(L"C:\\a", WithoutPathEntry(L"C:\\a", L""));
}

}  // namespace

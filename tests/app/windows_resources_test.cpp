// The resources of the Windows program file netvora.exe, read from the built file: the
// manifest (administrator rights, common controls 6), the application icon IDR_MAINFRAME
// and the version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "controls/icon_resources.h"
#include "netvora_version.h"

namespace {

// netvora.exe loaded as resources only, never run; null when it cannot be loaded.
class ProgramFile {
 public:
  ProgramFile()
      : m_hModule(LoadLibraryExA(NETVORA_EXE, nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ProgramFile() {
    if (m_hModule != nullptr) FreeLibrary(m_hModule);
  }
  ProgramFile(const ProgramFile&) = delete;
  ProgramFile& operator=(const ProgramFile&) = delete;

  HMODULE Module() const { return m_hModule; }

  // The bytes of resource `id` of `type`, or an empty text when there is none.
  std::string Resource(LPCSTR type, int id) const {
    HRSRC resource = FindResourceA(m_hModule, MAKEINTRESOURCEA(id), type);
    if (resource == nullptr) return {};
    HGLOBAL loaded = LoadResource(m_hModule, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return std::string(static_cast<const char*>(bytes), SizeofResource(m_hModule, resource));
  }

 private:
  HMODULE m_hModule;
};

TEST(WindowsResources, ManifestAsksForAdministratorRightsAndCommonControls6) {
  ProgramFile program;
  ASSERT_NE(program.Module(), nullptr) << NETVORA_EXE;
  const std::string manifest = program.Resource(MAKEINTRESOURCEA(24), 1);  // RT_MANIFEST
  EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos) << manifest;
  EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""),
            std::string::npos)
      << manifest;
}

TEST(WindowsResources, ApplicationIconIsTheFirstIconGroupWithItsSizes) {
  ProgramFile program;
  ASSERT_NE(program.Module(), nullptr) << NETVORA_EXE;
  // Layout: 0-1 reserved | 2-3 type 1 | 4-5 image count, then 14-byte entries.
  const std::string group = program.Resource(MAKEINTRESOURCEA(14), IDR_MAINFRAME);  // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u);
  EXPECT_EQ(static_cast<unsigned char>(group[4]), 5);  // 16, 24, 32, 48 and 256 pixels
  HANDLE icon = LoadImageA(program.Module(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, 32, 32,
                           LR_DEFAULTCOLOR);
  EXPECT_NE(icon, nullptr);
  if (icon != nullptr) DestroyIcon(static_cast<HICON>(icon));
}

TEST(WindowsResources, VersionIsTheProjectsVersion) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(NETVORA_EXE, &ignored);
  ASSERT_GT(size, 0u);
  std::string info(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoA(NETVORA_EXE, 0, size, info.data()));
  char* text = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\ProductVersion",
                             reinterpret_cast<void**>(&text), &length));
  EXPECT_STREQ(text, NETVORA_VERSION);
  ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904B0\\ProductName",
                             reinterpret_cast<void**>(&text), &length));
  EXPECT_STREQ(text, "Netvora");
}

}  // namespace

// The process's text in UTF-8: file paths with Korean names, and the system's error texts.
// Under wine this runs the Windows side (UTF-16 file calls).
#include "common/process_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/utf8.h"

namespace {

TEST(PathOfText, KoreanFoldersAndFilesAreMadeReadAndListedByTheirNames) {
  // A name of this run's own: test programs running side by side never share a folder.
  const std::string base =
      TextOfPath(std::filesystem::temp_directory_path()) + "/netvora-" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  const std::string folder = base + "/펌웨어";
  const std::string file = folder + "/QNEther_v210 이더넷.bin";
  std::error_code error;
  ASSERT_TRUE(std::filesystem::create_directories(PathOfText(folder), error)) << error.message();
  std::ofstream(PathOfText(file), std::ios::binary) << "abc";
  std::ifstream in(PathOfText(file), std::ios::binary);
  std::string content;
  EXPECT_TRUE(std::getline(in, content));
  EXPECT_EQ("abc", content);
  in.close();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PathOfText(folder)))
    names.push_back(TextOfPath(entry.path().filename()));
  EXPECT_EQ(std::vector<std::string>{"QNEther_v210 이더넷.bin"}, names);
  EXPECT_EQ("펌웨어", TextOfPath(PathOfText(file).parent_path().filename()));
  EXPECT_EQ(3u, std::filesystem::remove_all(PathOfText(base), error)) << error.message();
}

TEST(ErrorCodeText, TheSystemsReasonInUtf8WithoutALineBreak) {
  std::error_code error;
  (void)std::filesystem::file_size(PathOfText("netvora-no-such-folder/없음.bin"), error);
  ASSERT_TRUE(error);
  for (const std::string& text : {ErrorCodeText(error), SystemErrorText(error.value())}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(text.empty());
    EXPECT_TRUE(IsUtf8(text));
    EXPECT_EQ(std::string::npos, text.find_first_of("\r\n"));
  }
}

}  // namespace

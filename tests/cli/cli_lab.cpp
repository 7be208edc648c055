/*
 * Runs the CLI in a lab's client namespace, with stdout captured by `RunIn` and stderr by a
 * temporary file. `XDG_STATE_HOME` points at this program's own folder, so the default change log
 * lands there. A gtest global environment deletes that folder when the program ends.
 */
#include "tests/cli/cli_lab.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// This program's state folder, the XDG_STATE_HOME of every netvora-cli run.
std::string StateHome() { return TempPath("state"); }

// Removes the state folder when the test program ends.
class StateCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(StateHome(), ignored);
  }
};

[[maybe_unused]] ::testing::Environment* const g_stateCleanup =
    ::testing::AddGlobalTestEnvironment(new StateCleanup);

}  // namespace

std::string DefaultChangeLog() { return StateHome() + "/netvora/changes.jsonl"; }

// Every run sends stderr to the same temporary path and removes it afterwards, so two runs must
// not overlap. The status is whatever `RunIn` returns for the whole command line.
CliResult RunCli(const NetnsLab& lab, const std::string& args, const std::string& launcher) {
  const std::string errPath = TempPath("cli.err");
  CliResult result;
  result.status = lab.RunIn(lab.ClientNamespace(),
                            "XDG_STATE_HOME=" + StateHome() + " " + launcher + " " +
                                NETVORA_CLI_PATH + " " + args + " 2>" + errPath,
                            &result.out);
  result.err = ReadFile(errPath);
  std::remove(errPath.c_str());
  return result;
}

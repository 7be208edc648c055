// The POSIX side of the process's text: bytes as they are (UTF-8 by convention).
#include "common/process_text.h"

#include <cstdlib>

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // argv[0] is the program's own name; an argc of 0 or 1 gives an empty list.
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::string EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one both give "".
  return value != nullptr ? value : "";
}

std::string UserStateFolder() {
  const std::string state = EnvironmentText("XDG_STATE_HOME");
  // A non-empty XDG_STATE_HOME wins; otherwise a HOME of "/home/u" gives "/home/u/.local/state".
  if (!state.empty()) return state;
  const std::string home = EnvironmentText("HOME");
  return home.empty() ? "" : home + "/.local/state";
}

std::filesystem::path PathOfText(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string TextOfPath(const std::filesystem::path& path) { return path.string(); }

std::string ErrorCodeText(const std::error_code& error) { return error.message(); }

// The generic category gives the strerror-style text for an errno value.
std::string SystemErrorText(int code) { return std::generic_category().message(code); }

// Nothing to do here, because POSIX streams pass the bytes through unchanged.
void UseUtf8StandardStreams() {}

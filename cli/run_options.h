// The options that every netvora-cli verb takes besides its own: --quiet, and, for the
// verbs that need UDP ports 50005 and 27700, --wait SECONDS, with the waiting for a port
// that another program holds. Not thread-safe.
#pragma once

#include <cstdint>
#include <string>

#include "common/option_parser.h"

// The help lines of the shared options.
constexpr const char* QUIET_OPTION_HELP =
    "  --quiet            print nothing on standard output but the JSON or CSV asked for;\n"
    "                     errors still go to standard error\n";
constexpr const char* WAIT_OPTION_HELP =
    "  --wait SECONDS     when another program holds UDP port 50005 or 27700 (a second\n"
    "                     netvora-cli, the window), wait up to SECONDS in all for it\n"
    "                     instead of ending at once with status 5\n";

// The longest --wait: a day.
constexpr uint32_t WAIT_SECONDS_MAX = 86400;

class PortWait {
 public:
  // Reads --wait (absent: no waiting) and starts its clock. False with *error when it is
  // not a whole number of seconds from 0 to WAIT_SECONDS_MAX.
  [[nodiscard]] bool Read(const ParsedOptions& options, std::string* error);
  // Whether to try again after a port failed with the system's `error`: true, after a short
  // pause, while the error says the port is held by another program and the wait's time
  // is not over.
  [[nodiscard]] bool Again(int error) const;
  // Whether --wait was given, and its seconds.
  bool Given() const { return m_bGiven; }
  uint32_t Seconds() const { return m_nWaitMs / 1000; }

 private:
  uint32_t m_nStartMs = 0;
  uint32_t m_nWaitMs = 0;
  bool m_bGiven = false;
};

// Whether the system's `error` says that another program holds the port.
bool PortBusy(int error);

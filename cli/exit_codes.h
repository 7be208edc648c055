// The exit status of netvora-cli and of each of its verbs, for scripts to tell the outcomes
// apart, and the help line that says what they mean for one verb.
#pragma once

#include <string>

constexpr int EXIT_OK = 0;      // success: printers found, settings stored, image accepted, help
constexpr int EXIT_FAILED = 1;  // no printer found, or a printer refused, did not answer or kept
                                // other values
constexpr int EXIT_USAGE = 2;   // bad usage or a local failure

// A verb's "Exit status:" help line: what EXIT_OK, EXIT_FAILED and EXIT_USAGE mean for it,
// each a phrase without the status number, wrapped to the help's width.
std::string ExitStatusHelp(const char* ok, const char* failed, const char* usage);

// The exit status of netvora-cli and of each of its verbs, for scripts to tell the outcomes
// apart, and the help line that says what they mean for one verb.
#pragma once

#include <initializer_list>
#include <string>

constexpr int EXIT_OK = 0;       // success: printers found, settings stored, image accepted, help
constexpr int EXIT_FAILED = 1;   // no printer found, or a printer refused, did not answer or kept
                                 // other values
constexpr int EXIT_USAGE = 2;    // bad usage or a local failure
constexpr int EXIT_PENDING = 3;  // a dry run that would change something: changes pending
constexpr int EXIT_PARTLY = 4;   // some printers done, others failed: partly failed
constexpr int EXIT_BUSY = 5;     // a UDP port the verb needs is held by another program: try
                                 // again, or give --wait SECONDS

// A status beyond 0, 1 and 2 that a verb can end with, and what it means for that verb.
struct ExitMeaning {
  int status;
  const char* text;
};

// The meanings of EXIT_PENDING, EXIT_PARTLY and EXIT_BUSY, as the verbs' help states them.
constexpr ExitMeaning EXIT_PENDING_MEANING{EXIT_PENDING, "a dry run that would change something"};
constexpr ExitMeaning EXIT_PARTLY_MEANING{EXIT_PARTLY, "some printers done and others failed"};
constexpr ExitMeaning EXIT_BUSY_MEANING{
    EXIT_BUSY, "a UDP port it needs is held by another program (try again, or give --wait)"};

// A verb's "Exit status:" help line: what EXIT_OK, EXIT_FAILED and EXIT_USAGE mean for it,
// each a phrase without the status number, then each of `more`, wrapped to the help's width.
std::string ExitStatusHelp(const char* ok, const char* failed, const char* usage,
                           std::initializer_list<ExitMeaning> more = {});

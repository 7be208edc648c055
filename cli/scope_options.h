// The options that choose where a netvora-cli verb sends its requests: the repeatable
// --interface NAME (or the interface's IPv4 address) and --to ADDRESS, read into the
// engine's SendScope. Reading them lists
// the machine's interfaces and sends nothing. Not thread-safe.
#pragma once

#include <string>

#include "common/option_parser.h"
#include "engine/send_scope.h"

// Reads --interface and --to (a verb without --to simply never has it): without either,
// every interface that can broadcast. False with *error set, for exit status 2, when a name
// is not an interface that can broadcast (the message lists those that can), an address is
// not a dotted host or subnet-broadcast address, both options are given, or, without --to,
// when the interfaces cannot be listed or none can broadcast.
[[nodiscard]] bool ReadSendScope(const ParsedOptions& options, SendScope* scope,
                                 std::string* error);

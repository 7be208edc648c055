// How an outcome is put to a user: the one wording of every operation's ending, in English
// or Korean, for the window's messages, the CLI's lines and the detail of its JSON record.
// Pure; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "common/core_text.h"
#include "engine/outcome.h"

// The messages that say how `outcome` ended, in the order a user reads them (the window
// shows one message box each, the CLI one line each), Korean where `korean` and the text
// has a Korean version; none for an outcome that is Done. No message holds a character that
// a printer sent: what a printer holds is worded from its values, as addresses and numbers.
// A front-end that names a printer's text beside them shows it as PrintableText
// (common/printable_text.h) does.
std::vector<std::string> OutcomeMessages(const Outcome& outcome, bool korean);

// The messages joined into one line, each after a space: the detail of a JSON record.
std::string OutcomeLine(const Outcome& outcome);

// `text` in the language chosen, with "%1" replaced by `first` and "%2" by `second`.
std::string Worded(const CoreText& text, bool korean, const std::string& first,
                   const std::string& second = "");

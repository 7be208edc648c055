// Text from outside the program (what a printer sends, an interface's name) as a terminal or
// a message box can show it: netvora-cli's table and every message of either front-end that
// names such text put it through here. Pure; thread-safe.
#pragma once

#include <string>
#include <string_view>

// The text with every well-formed UTF-8 character kept as it is (a Korean adapter name stays
// readable) but a backslash, which is doubled, and each byte of a control character (C0,
// DEL, C1) or of a part that is not UTF-8 shown as \xNN (upper-case digits). Whatever the
// text holds, the result is well-formed UTF-8 without a control character, and different
// texts give different results.
std::string PrintableText(std::string_view text);

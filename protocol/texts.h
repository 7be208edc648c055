// The configuration protocol's texts for users: how saving settings into a printer ends,
// as the window and the CLI report it. These texts are English in both languages.
// Constant data; thread-safe.
#pragma once

#include "common/core_text.h"

constexpr CoreText TEXT_SAVE_COMPLETED = EnglishOnly("Save Completed !!!");
constexpr CoreText TEXT_SAVE_ERROR = EnglishOnly("Save Error !!!");
constexpr CoreText TEXT_WRONG_LOCAL_IP = EnglishOnly("Wrong Local IP address.");
constexpr CoreText TEXT_CANNOT_FIND_MAC = EnglishOnly("Cannot find MAC address.");
constexpr CoreText TEXT_NO_RESPONSE = EnglishOnly("No response from selected Ethernet Card.");
constexpr CoreText TEXT_PASSWORD_MISMATCH = EnglishOnly("Password mismatch error occured.");
constexpr CoreText TEXT_ERROR_VALUE = EnglishOnly("value=");  // followed by the error code
constexpr CoreText TEXT_UNKNOWN_ERROR = EnglishOnly("Unknown Error...");

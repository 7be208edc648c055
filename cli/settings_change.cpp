/*
 * Turns option and plan text into checked settings values and merges a SettingsChange into a
 * printer's current values. Each Read function fills its optional only on success; on failure it
 * writes a message into *error and leaves the optional untouched.
 */
#include "cli/settings_change.h"

#include "common/mac_text.h"
#include "common/socket_port.h"
#include "engine/printer_values.h"

PrinterValues SettingsChange::AppliedTo(const PrinterValues& current) const {
  PrinterValues wanted = current;
  wanted.ip = ip.value_or(current.ip);
  wanted.mask = mask.value_or(current.mask);
  wanted.gateway = gateway.value_or(current.gateway);
  wanted.port = port.value_or(current.port);
  // A dhcp value is used only when the printer reports a switch; for a printer without one, a
  // requested dhcp value is dropped here.
  if (current.dhcp) wanted.dhcp = dhcp.value_or(*current.dhcp);
  return wanted;
}

bool ReadMacValue(const std::string& text, uint8_t mac[6], std::string* error) {
  if (ParseMacEntry(text, mac)) return true;
  *error = "bad MAC address '" + text + "' (give it as 02:00:00:00:00:01 or 02-00-00-00-00-01)";
  return false;
}

bool ReadAddressValue(const std::string& what, const std::string& text,
                      std::optional<uint32_t>* value, std::string* error) {
  uint32_t address = 0;
  if (!ParseIpv4(text.c_str(), &address)) {
    *error = "bad address for " + what + ": '" + text + "'";
    return false;
  }
  *value = address;
  return true;
}

bool ReadPortValue(const std::string& text, std::optional<uint16_t>* value, std::string* error) {
  // The five-digit limit keeps stoul in range so it cannot throw, and "09100" passes as 9100. Text
  // with any non-digit, such as "+80", or empty text maps to 0 and fails the lower bound.
  const bool digits = !text.empty() && text.size() <= 5 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const unsigned long number = digits ? std::stoul(text) : 0;
  if (number < MIN_PRINT_PORT || number > MAX_PRINT_PORT) {
    *error = "port must be a number from 1024 to 50000, not '" + text + "'";
    return false;
  }
  *value = static_cast<uint16_t>(number);
  return true;
}

bool ReadReportedPortValue(const std::string& text, std::optional<uint16_t>* value,
                           std::string* error) {
  const bool digits = !text.empty() && text.size() <= 5 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  // Text that is not digits maps to 65536, one past the largest port, so a single check refuses
  // it; "99999" parses and is refused, while "65535" passes.
  const unsigned long number = digits ? std::stoul(text) : 65536;
  if (number > 65535) {
    *error = "port must be a number from 1024 to 50000, not '" + text + "'";
    return false;
  }
  *value = static_cast<uint16_t>(number);
  return true;
}

bool ReadDhcpValue(const std::string& what, const std::string& text, std::optional<bool>* value,
                   std::string* error) {
  // The match is exact and lowercase, so "ON" or "yes" is refused.
  if (text != "on" && text != "off") {
    *error = what + " takes on or off, not '" + text + "'";
    return false;
  }
  *value = text == "on";
  return true;
}

bool ReadPasswordValue(const std::string& text, std::optional<std::string>* value,
                       std::string* error) {
  // The length is counted in bytes, so a multibyte character counts once per byte; a text of
  // exactly PASSWORD_SIZE bytes passes.
  if (text.size() > PASSWORD_SIZE) {
    *error = "the password has at most 10 bytes";
    return false;
  }
  *value = text;
  return true;
}

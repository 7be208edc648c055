/*
 * Turns printer-sim's arguments into a SimOptions. ParseSimOptions runs the generic option parser,
 * copies flags and range-checked numbers into the options, and builds the configuration printers
 * from --printer descriptions, from --printers counts or from two defaults. It then numbers the
 * generated text printers after them and merges the faults meant for every printer into each
 * configuration printer. ForEachItem splits a description into comma-separated items, which
 * per-kind lambdas accept or refuse, with SetFlag taking bare flag items. DefaultSettings gives
 * each printer number its own MAC, and both protocols number their printers through it.
 */
#include "sim/sim_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <utility>

#include "common/byte_reader.h"
#include "common/mac_text.h"
#include "common/option_parser.h"
#include "common/socket_port.h"

namespace {

// Printer numbers fill the last two MAC bytes, so 65535 is the largest number that keeps MACs
// distinct. It caps generated counts and the total of configuration and generated text printers
// alike.
constexpr int MAX_GENERATED_PRINTERS = 65535;

// A flag item (a key without value) among `flags`: sets it and returns true.
bool SetFlag(const std::string& key, const std::string& value,
             std::initializer_list<std::pair<const char*, bool*>> flags) {
  // An item with a value is refused as a flag, but "twice=" has an empty value and so still counts
  // as the flag.
  if (!value.empty()) return false;
  // The first matching name wins; an unknown key returns false, which ForEachItem turns into an
  // error naming the item.
  for (const auto& [name, flag] : flags) {
    if (key == name) {
      *flag = true;
      return true;
    }
  }
  return false;
}

// Hands each "key=value" or "flag" item of a comma-separated list to `take`, which returns
// false for an item it does not accept.
bool ForEachItem(const std::string& description, const char* what,
                 const std::function<bool(const std::string& key, const std::string& value)>& take,
                 std::string* error) {
  // Items end at each comma, and an empty description yields no items and succeeds, leaving the
  // defaults. An empty item between two commas reaches `take` with an empty key, which no lambda
  // in this file accepts.
  std::istringstream items(description);
  std::string item;
  while (std::getline(items, item, ',')) {
    // Only the first '=' splits, so "password=a=b" gives key "password" and value "a=b". Without
    // '=' the whole item is the key and the value is empty.
    const size_t equals = item.find('=');
    if (!take(item.substr(0, equals), equals == std::string::npos ? "" : item.substr(equals + 1))) {
      *error = std::string("bad ") + what + " item '" + item + "'";
      return false;
    }
  }
  return true;
}

// Writes *value even when it returns false, so callers use it only on success.
bool ParseNumber(const std::string& text, unsigned long max, unsigned long* value) {
  // Digits only, so signs, spaces and "0x" are refused before strtoul sees them.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *value = std::strtoul(text.c_str(), nullptr, 10);
  // Text longer than ten digits is refused whatever strtoul returned. Example: with max 600000,
  // "600000" passes and "600001" fails.
  return text.size() <= 10 && *value <= max;
}

SimPrinterSettings DefaultSettings(int number) {
  SimPrinterSettings settings{};
  const uint8_t mac[MAC_SIZE] = {
      0x02, 0, 0, 0, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number)};
  std::memcpy(settings.mac, mac, MAC_SIZE);
  // Addresses repeat every 200 numbers; only the MAC stays unique. The bytes are copied as laid
  // out, so the field holds network order.
  const uint8_t ip[4] = {198, 51, 100, static_cast<uint8_t>(10 + number % 200)};
  std::memcpy(&settings.ipAddress, ip, 4);
  (void)ParseIpv4("255.255.255.0", &settings.subnetMask);
  (void)ParseIpv4("198.51.100.1", &settings.gateway);
  settings.port = 9100;
  settings.modelCode = number % 2 == 1 ? MODEL_EXPRESSION : MODEL_BLOCK38;
  return settings;
}

// One "key=value,flag,..." printer description.
bool ParsePrinter(const std::string& description, int number, SimPrinter* printer,
                  std::string* error) {
  // Starts from the numbered defaults, so a description names only what differs. Items apply in
  // order, so a repeated key keeps its last value.
  SimPrinterSettings settings = DefaultSettings(number);
  SimFaults faults;
  const auto take = [&](const std::string& key, const std::string& value) {
    unsigned long numeric = 0;
    // Each branch returns its parser's verdict, and a false stops ForEachItem with an error.
    if (key == "mac") return ParseMac(value, settings.mac);
    if (key == "ip") return ParseIpv4(value.c_str(), &settings.ipAddress);
    if (key == "mask") return ParseIpv4(value.c_str(), &settings.subnetMask);
    if (key == "gateway") return ParseIpv4(value.c_str(), &settings.gateway);
    if (key == "port" || key == "model") {
      // Port and model share the 0..65535 range of their uint16_t fields, and the conditional
      // picks which field receives the value.
      if (!ParseNumber(value, 65535, &numeric)) return false;
      (key == "port" ? settings.port : settings.modelCode) = static_cast<uint16_t>(numeric);
      return true;
    }
    if (key == "password") {
      // Stored before the length check, but a password longer than PASSWORD_SIZE still fails the
      // whole description.
      settings.password = value;
      return value.size() <= PASSWORD_SIZE;
    }
    if (key == "delay") {
      if (!ParseNumber(value, 600000, &numeric)) return false;
      faults.replyDelayMs = static_cast<uint32_t>(numeric);
      return true;
    }
    if (key == "write-status") {
      // 0 is refused because SimFaults reads a zero writeStatus as no write status at all.
      if (!ParseNumber(value, 255, &numeric) || numeric == 0) return false;
      faults.writeStatus = static_cast<uint8_t>(numeric);
      return true;
    }
    return SetFlag(key, value,
                   {{"twice", &faults.replyTwice},
                    {"header-only", &faults.headerOnly},
                    {"bad-check-word", &faults.badCheckWord},
                    {"silent", &faults.silent},
                    {"keeps-settings", &faults.keepsSettings},
                    {"header-only-on-write", &faults.headerOnlyOnWrite},
                    {"silent-on-write", &faults.silentOnWrite},
                    {"hides-password", &faults.hidesPassword}});
  };
  // On failure *printer is left as it was.
  if (!ForEachItem(description, "printer", take, error)) return false;
  *printer = MakeSimPrinter(settings);
  // MakeSimPrinter gives default faults, so the parsed faults are assigned after it.
  printer->faults = faults;
  return true;
}

// Text-protocol printer number `number`, numbered as DefaultSettings numbers printers.
SimTextPrinter NumberedTextPrinter(int number) {
  // Uses the configuration printers' numbering; ParseSimOptions hands out numbers past theirs so
  // MACs do not repeat across protocols.
  const SimPrinterSettings numbered = DefaultSettings(number);
  SimTextPrinter printer;
  // Room for twelve upper-case hex digits plus the terminating NUL.
  char digits[13];
  std::snprintf(digits, sizeof digits, "%02X%02X%02X%02X%02X%02X", numbered.mac[0], numbered.mac[1],
                numbered.mac[2], numbered.mac[3], numbered.mac[4], numbered.mac[5]);
  // TextSettings holds addresses in host order, hence the conversions from DefaultSettings'
  // network order. DHCP is off.
  printer.settings = TextSettings{digits,
                                  NetworkToHost32(numbered.ipAddress),
                                  NetworkToHost32(numbered.subnetMask),
                                  NetworkToHost32(numbered.gateway),
                                  numbered.port,
                                  false};
  printer.version = "2.05";
  return printer;
}

// One "key=value,flag,..." text-protocol printer description.
bool ParseTextPrinter(const std::string& description, SimTextPrinter* printer, std::string* error) {
  // Defaults are in the host order TextSettings uses, and each item below overrides one field or
  // fault.
  printer->settings = TextSettings{"44A8C2000001", 0xC6336414, 0xFFFFFF00, 0xC6336401, 9100, false};
  printer->version = "2.05";
  TextSettings& settings = printer->settings;
  // Collected separately and applied after all items, so these two flags beat any version= item
  // wherever it stands.
  bool hostile = false;
  bool hostileLines = false;
  const auto take = [&](const std::string& key, const std::string& value) {
    uint32_t address = 0;
    unsigned long numeric = 0;
    if (key == "mac") {
      // Stored exactly as given, in either letter case; only the length and the hex digits are
      // checked.
      settings.macDigits = value;
      return value.size() == 12 &&
             value.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
    }
    if (key == "ip" || key == "mask" || key == "gateway") {
      // Binds to the field the key names. ParseIpv4 yields network order, which is converted to
      // TextSettings' host order.
      uint32_t& field = key == "ip"     ? settings.ipAddress
                        : key == "mask" ? settings.subnetMask
                                        : settings.gateway;
      if (!ParseIpv4(value.c_str(), &address)) return false;
      field = NetworkToHost32(address);
      return true;
    }
    if (key == "port") {
      if (!ParseNumber(value, 65535, &numeric)) return false;
      settings.port = static_cast<uint16_t>(numeric);
      return true;
    }
    if (key == "dhcp") {
      // Only "on" sets DHCP; any value other than "on" or "off" is refused.
      settings.dhcp = value == "on";
      return value == "on" || value == "off";
    }
    if (key == "version") {
      // "none" sends no version. Otherwise the value needs four characters with a dot second, like
      // "2.05", so "2.5" and "12.0" fail.
      printer->version = value == "none" ? "" : value;
      return value == "none" || (value.size() == 4 && value[1] == '.');
    }
    if (key == "mac-chars" || key == "ip-chars" || key == "port-chars") {
      // Replacement text for the MAC, IP or port field; its length must be 12, 8 or 4 characters
      // respectively.
      std::string& chars = key == "mac-chars"  ? printer->faults.macChars
                           : key == "ip-chars" ? printer->faults.ipChars
                                               : printer->faults.portChars;
      chars = value;
      return value.size() == (key == "mac-chars" ? 12u : key == "ip-chars" ? 8u : 4u);
    }
    if (key == "nul-at") {
      // Positions 0..4000 are accepted.
      if (!ParseNumber(value, 4000, &numeric)) return false;
      printer->faults.nulAt = static_cast<int>(numeric);
      return true;
    }
    return SetFlag(key, value,
                   {{"lower-case-digits", &printer->faults.lowerCaseDigits},
                    {"short", &printer->faults.shortReply},
                    {"long", &printer->faults.longReply},
                    {"twice", &printer->faults.replyTwice},
                    {"keeps-settings", &printer->faults.keepsSettings},
                    {"hostile-text", &hostile},
                    {"hostile-lines", &hostileLines}});
  };
  if (!ForEachItem(description, "text printer", take, error)) return false;
  if (hostile) printer->version = SIM_HOSTILE_VERSION;
  // Applied last, so with both flags given the hostile-lines version wins.
  if (hostileLines) printer->version = SIM_HOSTILE_LINES_VERSION;
  return true;
}

}  // namespace

// Existing option values survive unless an argument changes them: flags are or-ed in, and some
// staged numbers start from the current fields. Steps run in order: the generic parse, flags,
// numbers, implied faults, described, generated and default printers, text printers, then the
// shared faults.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions* options,
                     std::string* error) {
  SimFaults common;
  unsigned long interval = 0;
  unsigned long generated = 0;
  unsigned long generatedText = 0;
  // Each listed flag sets its bool when present, and a bool already true stays true.
  const struct {
    const char* name;
    bool* set;
  } flags[] = {
      {"--version", &options->version},
      {"--reply-twice", &common.replyTwice},
      {"--header-only", &common.headerOnly},
      {"--bad-check-word", &common.badCheckWord},
      {"--silent", &common.silent},
      {"--stranger-on-write", &options->serviceFaults.strangerOnWrite},
      {"--stray-datagram", &options->serviceFaults.strayDatagram},
      {"--text-stranger-on-write", &options->textFaults.strangerOnWrite},
      {"--mirror-writes", &options->serviceFaults.mirrorWrites},
      {"--download-nak-ready", &options->downloadFaults.nakReady},
      {"--download-cut-body", &options->downloadFaults.cutBody},
      {"--download-bad-byte6", &options->downloadFaults.badByte6},
      {"--download-stall-body", &options->downloadFaults.stallBody},
      {"--download-early-ack", &options->downloadFaults.earlyAck},
      {"--download-early-ack-then-nak", &options->downloadFaults.earlyAckThenNak},
      {"--download-unanswered", &options->downloadFaults.unanswered},
      {"--print-reset", &options->printReset},
  };
  // Staged values for numbers whose fields have other types or are written only after checking.
  // finalLength, printPort and floodSize keep their current or default values when the option is
  // absent.
  uint32_t repeatMs = 0;
  uint32_t junkMs = 0;
  uint32_t floodSize = TEXT_MESSAGE_SIZE;
  uint32_t finalLength = static_cast<uint32_t>(options->downloadFaults.finalLength);
  uint32_t printPort = options->printPort;
  // Each numeric option with its inclusive range. Every row here fills exactly one of `wide` and
  // `narrow`: counts and the interval stay unsigned long for the loops and products below, and the
  // rest go straight to uint32_t.
  const struct {
    const char* name;
    unsigned long min;
    unsigned long max;
    unsigned long* wide;  // one of the two targets
    uint32_t* narrow;
  } numbers[] = {
      {"--printers", 0, MAX_GENERATED_PRINTERS, &generated, nullptr},
      {"--text-printers", 0, MAX_GENERATED_PRINTERS, &generatedText, nullptr},
      {"--repeat-answers", 1, 600000, nullptr, &repeatMs},
      {"--junk-every", 1, 600000, nullptr, &junkMs},
      {"--flood", 1, 100000000, nullptr, &options->periodicFaults.floodCount},
      {"--flood-size", 128, 65507, nullptr, &floodSize},
      {"--reply-delay", 0, 600000, nullptr, &common.replyDelayMs},
      {"--reply-interval", 0, 600000, &interval, nullptr},
      {"--download-final-delay", 0, 600000, nullptr, &options->downloadFaults.finalDelayMs},
      {"--download-final-length", 0, 64, nullptr, &finalLength},
      {"--download-ready-delay", 0, 600000, nullptr, &options->downloadFaults.readyDelayMs},
      {"--download-split-replies", 1, 32, nullptr, &options->downloadFaults.splitReplies},
      {"--print-port", 0, 65535, nullptr, &printPort},
  };
  ParsedOptions parsed;
  // Every accepted option must be listed here as well as in the tables. Repeatable ones are read
  // with List, the others with Has and values.
  if (!ParseOptions(args,
                    {{"--version", OptionKind::kFlag},
                     {"--printer", OptionKind::kRepeatable},
                     {"--printers", OptionKind::kValue},
                     {"--text-printer", OptionKind::kRepeatable},
                     {"--text-printers", OptionKind::kValue},
                     {"--repeat-answers", OptionKind::kValue},
                     {"--junk-every", OptionKind::kValue},
                     {"--flood", OptionKind::kValue},
                     {"--flood-size", OptionKind::kValue},
                     {"--reply-delay", OptionKind::kValue},
                     {"--reply-interval", OptionKind::kValue},
                     {"--reply-twice", OptionKind::kFlag},
                     {"--header-only", OptionKind::kFlag},
                     {"--bad-check-word", OptionKind::kFlag},
                     {"--silent", OptionKind::kFlag},
                     {"--stranger-on-write", OptionKind::kFlag},
                     {"--stranger-mismatch", OptionKind::kFlag},
                     {"--stray-datagram", OptionKind::kFlag},
                     {"--text-stranger-on-write", OptionKind::kFlag},
                     {"--mirror-writes", OptionKind::kFlag},
                     {"--no-download", OptionKind::kFlag},
                     {"--download-nak-ready", OptionKind::kFlag},
                     {"--download-final-delay", OptionKind::kValue},
                     {"--download-final-length", OptionKind::kValue},
                     {"--download-ready-delay", OptionKind::kValue},
                     {"--download-cut-body", OptionKind::kFlag},
                     {"--download-bad-byte6", OptionKind::kFlag},
                     {"--download-stall-body", OptionKind::kFlag},
                     {"--download-early-ack", OptionKind::kFlag},
                     {"--download-early-ack-then-nak", OptionKind::kFlag},
                     {"--download-split-replies", OptionKind::kValue},
                     {"--download-nak-joined", OptionKind::kFlag},
                     {"--download-unanswered", OptionKind::kFlag},
                     {"--print-port", OptionKind::kValue},
                     {"--print-reset", OptionKind::kFlag}},
                    &parsed, error)) {
    *error += " (see --help)";
    return false;
  }
  options->help = parsed.Has("--help");
  // Or-ing keeps any flag already set in *options.
  for (const auto& flag : flags) *flag.set = *flag.set || parsed.Has(flag.name);
  for (const auto& number : numbers) {
    if (!parsed.Has(number.name)) continue;
    unsigned long value = 0;
    // ParseNumber enforces the digits and the maximum, and the minimum is checked here, so
    // "--flood 0" or "--flood-size 100" fails.
    if (!ParseNumber(parsed.values[number.name], number.max, &value) || value < number.min) {
      *error = std::string("bad value '") + parsed.values[number.name] + "' for " + number.name;
      return false;
    }
    if (number.wide != nullptr) *number.wide = value;
    if (number.narrow != nullptr) *number.narrow = static_cast<uint32_t>(value);
  }
  options->periodicFaults.repeatMs = repeatMs;
  options->periodicFaults.junkMs = junkMs;
  options->textFaults.floodSize = floodSize;
  // The staged values return to their fields' own types, and the ranges above keep them within
  // those types, such as a print port of at most 65535.
  options->downloadFaults.finalLength = static_cast<int>(finalLength);
  options->printPort = static_cast<uint16_t>(printPort);
  // The download service is on unless --no-download is given.
  options->download = !parsed.Has("--no-download");
  // --stranger-mismatch implies --stranger-on-write and also sets the status the stranger answers
  // with.
  if (parsed.Has("--stranger-mismatch")) {
    options->serviceFaults.strangerOnWrite = true;
    options->serviceFaults.strangerStatus = STATUS_PASSWORD_MISMATCH;
  }
  // --download-nak-joined implies --download-nak-ready.
  if (parsed.Has("--download-nak-joined")) {
    options->downloadFaults.nakReady = true;
    options->downloadFaults.joinReplies = true;
  }
  // One flag drives both UDP services: the text service copies its stray-datagram and
  // mirror-writes settings from the configuration service's.
  options->textFaults.strayDatagram = options->serviceFaults.strayDatagram;
  options->textFaults.mirrorWrites = options->serviceFaults.mirrorWrites;
  for (const std::string& description : parsed.List("--printer")) {
    SimPrinter printer;
    // Described printers are numbered 1, 2, ... in command-line order, so each gets its own
    // default MAC unless mac= overrides it.
    if (!ParsePrinter(description, static_cast<int>(options->printers.size()) + 1, &printer,
                      error)) {
      return false;
    }
    options->printers.push_back(printer);
  }
  for (const std::string& description : parsed.List("--text-printer")) {
    SimTextPrinter printer;
    if (!ParseTextPrinter(description, &printer, error)) return false;
    options->textPrinters.push_back(printer);
  }
  // Generated printers continue the numbering: with two --printer items and --printers 3 they get
  // numbers 3, 4 and 5.
  const size_t described = options->printers.size();
  for (unsigned long n = 0; n < generated; ++n) {
    options->printers.push_back(
        MakeSimPrinter(DefaultSettings(static_cast<int>(described + n) + 1)));
  }
  // The two default printers, numbers 1 and 2, are added only when neither --printer nor
  // --printers added any.
  if (options->printers.empty()) {
    for (int n = 1; n <= 2; ++n) options->printers.push_back(MakeSimPrinter(DefaultSettings(n)));
  }
  // Text printers are numbered on after the configuration printers, so no MAC is shared.
  if (options->printers.size() + generatedText > static_cast<size_t>(MAX_GENERATED_PRINTERS)) {
    *error = "more than 65535 printers";
    return false;
  }
  // Generated text printers are numbered after the last configuration printer. With 5
  // configuration printers, --text-printers 2 gives numbers 6 and 7, and the check above keeps the
  // last number at or below 65535.
  for (unsigned long n = 1; n <= generatedText; ++n) {
    options->textPrinters.push_back(
        NumberedTextPrinter(static_cast<int>(options->printers.size() + n)));
  }
  // Shared faults are merged after all configuration printers exist, defaults and generated ones
  // included. Text printers get none of them.
  for (size_t k = 0; k < options->printers.size(); ++k) {
    SimFaults& faults = options->printers[k].faults;
    // Delays add up: the printer's own delay, the common delay and k times the interval. Example:
    // --reply-delay 100 --reply-interval 50 adds 200 ms to printer k=2.
    faults.replyDelayMs += common.replyDelayMs + static_cast<uint32_t>(k * interval);
    // Or-ed, so a per-printer flag stays set when the common flag is absent.
    faults.replyTwice |= common.replyTwice;
    faults.headerOnly |= common.headerOnly;
    faults.badCheckWord |= common.badCheckWord;
    faults.silent |= common.silent;
  }
  return true;
}

// A single string literal, valid for the whole run.
const char* SimUsage() {
  return "Usage: printer-sim [options]\n"
         "Plays printers (all from this host's address) until interrupted: the\n"
         "configuration protocol on UDP 50005, the text protocol on UDP 27700, the\n"
         "firmware download on TCP 26600 and a print port. Every stored settings write\n"
         "prints one line:\n"
         "  stored MAC ip=A mask=M gateway=G port=P [dhcp=on|off]\n"
         "\n"
         "Printers (two default printers when none is given):\n"
         "  --printer ITEMS       one printer; ITEMS is a comma-separated list of\n"
         "                        mac=02:00:00:00:00:01 ip=A mask=M gateway=G port=P\n"
         "                        model=N (16, 19 or another) password=TEXT (<= 10 bytes)\n"
         "                        and the per-printer faults delay=MS twice header-only\n"
         "                        bad-check-word silent keeps-settings (answers a settings\n"
         "                        write as stored and keeps its record)\n"
         "                        header-only-on-write (answers a settings write with the\n"
         "                        header only) silent-on-write (answers searches, never a\n"
         "                        settings write) write-status=N (answers a settings write\n"
         "                        with status N and keeps its record) hides-password (its\n"
         "                        answers carry no password; writes still need it)\n"
         "  --printers N          N more printers, MAC 02:00:00:00:HH:LL numbered on\n"
         "                        (all their answers are built before a request comes\n"
         "                        and sent back to back, as one burst)\n"
         "Faults for every printer:\n"
         "  --reply-delay MS      answer MS milliseconds after the request\n"
         "  --reply-interval MS   printer k (counted from 0) answers k*MS later still\n"
         "  --reply-twice         send every answer twice\n"
         "  --header-only         answer with the 32-byte header only\n"
         "  --bad-check-word      corrupt the check word of the last element\n"
         "  --silent              answer nothing\n"
         "  --stranger-on-write   a printer with MAC 02:EE:EE:EE:EE:EE answers every\n"
         "                        settings write first\n"
         "  --stranger-mismatch   as --stranger-on-write, its answer saying password\n"
         "                        mismatch (status 2)\n"
         "  --mirror-writes       answer every settings write of either family as the\n"
         "                        printer it is meant for would that stored it (the\n"
         "                        written record; an acknowledgement, then the written\n"
         "                        values to a search by that MAC), and nothing else\n"
         "  --text-stranger-on-write  a stranger (MAC 02EEEEEEEEEE) acknowledges every\n"
         "                        text-protocol settings write; the printer it is for\n"
         "                        keeps its settings and stays silent\n"
         "  --stray-datagram      a 2000-byte datagram of junk precedes the answers to\n"
         "                        every request, configuration and text protocol alike\n"
         "  --repeat-answers MS   after each request, send its answers again every MS\n"
         "                        milliseconds until the next request (both protocols)\n"
         "  --junk-every MS       after each request, send its sender one junk byte every\n"
         "                        MS milliseconds until the next request (both protocols)\n"
         "  --flood N             after each request, send its sender the answers of N\n"
         "                        made-up printers (MAC 02:F1:.. and 02F1..), each once,\n"
         "                        spread over 10 s (both protocols)\n"
         "  --flood-size BYTES    the size of the flood's text replies (128..65507; more\n"
         "                        than 128 runs on past the message)\n"
         "\n"
         "Text-protocol printers on UDP port 27700 (none unless given):\n"
         "  --text-printer ITEMS  ITEMS: mac=44A8C2000001 (twelve hex digits, sent as given)\n"
         "                        ip=A mask=M gateway=G port=P dhcp=on|off\n"
         "                        version=2.05|none, and the faults lower-case-digits,\n"
         "                        short (127-byte replies), long (4000-byte replies),\n"
         "                        twice, hostile-text (a leading \"=\", a double quote and\n"
         "                        a comma as version characters), hostile-lines (a byte\n"
         "                        above ASCII, CR and LF as version characters),\n"
         "                        mac-chars=12 CHARACTERS, ip-chars=8 CHARACTERS and\n"
         "                        port-chars=4 CHARACTERS sent in place of those fields,\n"
         "                        nul-at=N (a NUL byte at position N of every reply),\n"
         "                        keeps-settings (acknowledges a settings write and keeps\n"
         "                        its settings)\n"
         "  --text-printers N     N more text printers, numbered on after the\n"
         "                        configuration printers (MAC 02000000HHLL), answering\n"
         "                        as one burst\n"
         "\n"
         "Firmware download service on TCP port 26600 (an image is accepted when its\n"
         "length and checksum match the header):\n"
         "  --no-download               no download service\n"
         "  --download-nak-ready        answer the header with NAK (and NAK the end)\n"
         "  --download-ready-delay MS   send the ready reply MS milliseconds late\n"
         "  --download-final-delay MS   send the final reply MS milliseconds late\n"
         "  --download-cut-body         reset the connection after 4096 bytes of the body\n"
         "  --download-final-length N   send N bytes of the final reply (31, 33)\n"
         "  --download-bad-byte6        spoil the final reply's byte-6 check\n"
         "  --download-unanswered       accept connections and never answer\n"
         "  --download-stall-body       read nothing after the ready reply and hold the\n"
         "                              connection (up to 60 s)\n"
         "  --download-early-ack        send ACK right after the ready reply, read nothing\n"
         "                              of the body and reset the connection 0.5 s later\n"
         "  --download-early-ack-then-nak  send ACK right after the ready reply, then read\n"
         "                              the whole body and answer NAK\n"
         "  --download-split-replies N  send each reply in pieces of N bytes (1..32)\n"
         "  --download-nak-joined       answer the header with NAK and the final NAK in one\n"
         "                              send\n"
         "Print port (prints a line \"printed N bytes\" and the page's text per page):\n"
         "  --print-port N        TCP port of the print service (default 9100, 0 none)\n"
         "  --print-reset         reset every print connection as soon as it is accepted\n"
         "  --help                this text\n"
         "  --version             the version\n";
}

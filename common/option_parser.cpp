/*
 * Turns a program's argument list into ParsedOptions in one pass from left to right. Each argument
 * is first split at a long option's first '='. It is then taken as help, as a positional, or as an
 * option found in specs, whose kind decides whether it consumes the next argument. The first error
 * stops the pass and leaves out partly filled.
 */
#include "common/option_parser.h"

#include <algorithm>
#include <optional>

const std::vector<std::string>& ParsedOptions::List(const std::string& name) const {
  // A static empty list, so that a reference can be returned for an option that was never given;
  // it lives as long as the program.
  static const std::vector<std::string> none;
  const auto it = lists.find(name);
  return it == lists.end() ? none : it->second;
}

bool ParseOptions(const std::vector<std::string>& args, std::initializer_list<OptionSpec> specs,
                  ParsedOptions* out, std::string* error, size_t maxPositional) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // "--name=value" is "--name value"; only a long option's first '=' splits it.
    std::optional<std::string> attached;
    const size_t equals = arg.find('=');
    // Requiring equals > 2 keeps "--=x" whole, and a short option such as "-p=1" is never split.
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos && equals > 2) {
      attached = arg.substr(equals + 1);
      arg.resize(equals);
    }
    if ((arg == "--help" || arg == "-h") && !attached) {
      out->flags.insert("--help");
      continue;
    }
    const bool positional = arg.rfind("-", 0) != 0 || arg == "-";  // "-": standard input
    // Once maxPositional is reached, further arguments that are not options fall through to the
    // lookup and fail as unknown; with the default 0, every one does.
    if (positional && !attached && out->positional.size() < maxPositional) {
      out->positional.push_back(arg);
      continue;
    }
    const auto option = std::find_if(specs.begin(), specs.end(),
                                     [&](const OptionSpec& s) { return arg == s.name; });
    if (option == specs.end()) {
      *error = "unknown argument '" + arg + "'";
      return false;
    }
    // Has checks all three maps, so "--port" given once as a value and again is caught before the
    // value is read.
    if (option->kind != OptionKind::kRepeatable && out->Has(arg)) {
      *error = "option " + arg + " given twice";
      return false;
    }
    if (option->kind == OptionKind::kFlag) {
      if (attached) {
        *error = "option " + arg + " takes no value";
        return false;
      }
      out->flags.insert(arg);
      continue;
    }
    if (!attached && i + 1 == args.size()) {
      *error = "option " + arg + " needs a value";
      return false;
    }
    // The next argument is taken as the value even if it starts with dashes: "--name --port" gives
    // name the value "--port".
    const std::string value = attached ? *attached : args[++i];
    if (option->kind == OptionKind::kRepeatable) {
      out->lists[arg].push_back(value);
    } else {
      out->values[arg] = value;
    }
  }
  return true;
}

// netvora-cli: finds and sets up printer interfaces from scripts, without a window.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/apply_command.h"
#include "cli/exit_codes.h"
#include "cli/flash_command.h"
#include "cli/search_command.h"
#include "cli/set_command.h"
#include "cli/test_print_command.h"
#include "cli/verb_streams.h"
#include "common/process_text.h"
#include "common/socket_port.h"
#include "netvora_version.h"

namespace {

constexpr const char* USAGE =
    "Usage: netvora-cli VERB [options]\n"
    "Finds the printer interfaces on the local network and sets them up.\n"
    "Verbs:\n"
    "  search       list the printers that answer a search\n"
    "  set          change one printer's IP address, mask, gateway, port or DHCP switch\n"
    "  apply        set up many printers from a plan file (CSV), with a dry run\n"
    "  flash        download a firmware file into printers, several at once\n"
    "  test-print   print a test page with a printer's network settings\n"
    "Every verb takes --quiet; options take their value as --opt value or --opt=value.\n"
    "With --json, an error is also printed on standard output as a JSON object.\n"
    "Exit status: 0 success, 1 failed, 2 bad usage or a local failure, 3 changes pending\n"
    "(a dry run), 4 partly failed, 5 a UDP port is held by another program (try again).\n"
    "'netvora-cli VERB --help' describes each verb; 'netvora-cli --version' gives the\n"
    "version.\n";

struct Verb {
  const char* name;
  int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
};

constexpr Verb VERBS[] = {{"search", RunSearch},
                          {"set", RunSet},
                          {"apply", RunApply},
                          {"flash", RunFlash},
                          {"test-print", RunTestPrint}};

}  // namespace

int main(int argc, char** argv) {
  // Arguments, names and paths in UTF-8 on every platform; output as written.
  UseUtf8StandardStreams();
  const std::vector<std::string> args = ProgramArguments(argc, argv);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? std::cerr : std::cout) << USAGE;
    return args.empty() ? EXIT_USAGE : EXIT_OK;
  }
  if (args[0] == "--version") {
    std::cout << "netvora-cli " NETVORA_VERSION "\n";
    return EXIT_OK;
  }
  for (const Verb& verb : VERBS) {
    if (args[0] == verb.name) {
      // A closed stream's number would go to the first socket, and lines meant for it to a
      // printer: nothing is done then.
      if (!StandardStreamsOpen()) {
        std::cerr << "netvora-cli: cannot write the results: standard input, output or error "
                     "is closed\n";
        return EXIT_USAGE;
      }
      // The sockets library is held for the whole run, as the window holds it for its own:
      // on Windows the text protocol's socket needs it.
      int socketError = 0;
      if (!SocketStartup(1, 1, &socketError)) {
        std::cerr << "netvora-cli: the sockets library does not start (error " << socketError
                  << ")\n";
        return EXIT_USAGE;
      }
      const std::vector<std::string> verbArgs(args.begin() + 1, args.end());
      const auto given = [&](const char* option) {
        return std::find(verbArgs.begin(), verbArgs.end(), option) != verbArgs.end();
      };
      const bool json = given("--json");
      const bool quiet =
          given("--quiet") && !json && !given("--csv") && !given("--help") && !given("-h");
      // Standard output counted (or silenced for --quiet), standard error copied: with
      // --json, an error that ends the verb before it printed anything is a JSON object.
      ForwardingBuffer outBuffer(std::cout.rdbuf(), false);
      NullBuffer silence;
      ForwardingBuffer errBuffer(std::cerr.rdbuf(), true);
      std::ostream out(quiet ? static_cast<std::streambuf*>(&silence) : &outBuffer);
      std::ostream err(&errBuffer);
      int status = verb.run(verbArgs, out, err);
      SocketCleanup();
      if (json && status != EXIT_OK && status != EXIT_PENDING && outBuffer.Count() == 0)
        std::cout << ErrorJson(verb.name, status, errBuffer.Text()) << "\n";
      // Results that did not reach standard output (a full disk, a closed stream) are lost:
      // the run has failed, whatever it found.
      if (!std::cout.flush()) {
        std::cerr << "netvora-cli: cannot write the results to standard output\n";
        status = EXIT_USAGE;
      }
      return status;
    }
  }
  std::cerr << "netvora-cli: unknown verb '" << args[0] << "'\n" << USAGE;
  return EXIT_USAGE;
}

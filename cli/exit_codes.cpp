/*
 * Builds a verb's "Exit status:" help paragraph from the three fixed statuses and any extra
 * meanings. It then refills the text word by word, so no line passes HELP_WIDTH unless a single
 * word is wider.
 */
#include "cli/exit_codes.h"

#include <sstream>

namespace {

constexpr size_t HELP_WIDTH = 84;

}  // namespace

std::string ExitStatusHelp(const char* ok, const char* failed, const char* usage,
                           std::initializer_list<ExitMeaning> more) {
  std::ostringstream text;
  text << "Exit status: " << EXIT_OK << ' ' << ok << ", " << EXIT_FAILED << ' ' << failed << ", "
       << EXIT_USAGE << ' ' << usage;
  for (const ExitMeaning& meaning : more) text << ", " << meaning.status << ' ' << meaning.text;
  text << '.';
  // Wrapped at the last space that keeps each line within the help's width.
  std::string line, wrapped;
  std::istringstream words(text.str());
  std::string word;
  while (words >> word) {
    // The !line.empty() test lets a word wider than the limit start a line of its own, instead of
    // emitting an empty line before it.
    if (!line.empty() && line.size() + 1 + word.size() > HELP_WIDTH) {
      wrapped += line + '\n';
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return wrapped + line + '\n';
}

/*
 * Builds the list by counting entries down to find the last one; an empty list leaves the heading
 * alone.
 */
#include "runner/exit_codes_help.h"

namespace kx {

std::string ExitCodesHelp(std::initializer_list<ExitCodeMeaning> meanings) {
  std::string text = "Exit codes:\n";
  std::size_t left = meanings.size();
  for (const ExitCodeMeaning& entry : meanings) {
    text += "  " + std::to_string(static_cast<int>(entry.code)) + " ";
    text += entry.meaning;
    text += --left == 0 ? ".\n" : ";\n";
  }
  return text;
}

}  // namespace kx

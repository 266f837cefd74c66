/*
 * Walks the arguments twice before the program's own work: first for a help request, then for a
 * long option, so that help wins wherever it stands, even behind an option that would be refused.
 */
#include "platform/base/commandline.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

void answerCommandLine(int argc, char** argv, const char* program, const char* help, int usageExit) {
  bool helpAsked = argc == 2 && std::string(argv[1]) == "-h";
  for (int i = 1; i < argc; ++i) helpAsked = helpAsked || std::string(argv[i]) == "--help";
  if (helpAsked) {
    std::fputs(help, stdout);
    std::exit(0);
  }
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A bare "--" has size 2 and is left to the program; "--x" has size 3 and is refused.
    if (argument.size() > 2 && argument.compare(0, 2, "--") == 0) {
      std::fprintf(stderr, "%s: unknown option %s (%s --help lists what it takes)\n", program, argument.c_str(),
                   program);
      std::exit(usageExit);
    }
  }
}

}  // namespace platform

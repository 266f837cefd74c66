// pnqt_rc: the build's resource compiler.
//   pnqt_rc INPUT.rc OUTPUT.cpp [DEPFILE]
// Writes the C++ source that embeds INPUT's compiled resources in a module
// and, when asked, a depfile that names every file INPUT read. A fault in
// INPUT is reported as "file:line: message" and fails the build.
#include "platform/resources/compiler/ResourceCompiler.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  constexpr const char* kUsage = "usage: pnqt_rc INPUT.rc OUTPUT.cpp [DEPFILE]\n";
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage
              << "the build's resource compiler: writes OUTPUT.cpp, the C++ source that embeds the resources\n"
                 "of INPUT.rc in a module, and DEPFILE, the files INPUT.rc read.\n"
                 "exit codes: 0 written, 1 a fault in INPUT.rc (\"file:line: message\") or OUTPUT not written,\n"
                 "2 usage\n";
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '-') {
      std::cerr << "pnqt_rc: unknown option " << argv[i] << "\n" << kUsage;
      return 2;
    }
  }
  if (argc != 3 && argc != 4) {
    std::cerr << "pnqt_rc: " << (argc < 3 ? "no input and output named" : "too many arguments") << "\n" << kUsage;
    return 2;
  }
  const std::string input = argv[1], output = argv[2];
  platform::resources::CompiledResources compiled;
  try {
    compiled = platform::resources::compileResourceFile(input);
  } catch (const platform::resources::CompileError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  // Written beside and renamed, so that a failed run leaves no half file.
  const std::string temporary = output + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << platform::resources::embeddingSource(compiled.block, input);
    if (!out.flush()) {
      std::cerr << output << ": cannot write\n";
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), output.c_str()) != 0) {
    std::cerr << output << ": cannot write\n";
    return 1;
  }
  if (argc == 4) {
    std::ofstream dep(argv[3], std::ios::trunc);
    dep << output << ":";
    for (const auto& file : compiled.inputs) dep << " " << file;
    dep << "\n";
  }
  return 0;
}

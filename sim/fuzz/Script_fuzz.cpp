// Feeds arbitrary lines to the simulator's command language, as a script
// file or a control client may send them: no crash, no leak, every answer
// one line ("ok", "ok <value>" or "error <text>"), every wait within its
// bound. Each input gets a device of its own.
#include "sim/Script.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

namespace {

// An input of more lines only repeats what these do (each may build an
// image of the largest size).
constexpr int kMaxLines = 32;

bool wellFormed(const std::string& reply) {
  if (reply.find('\n') != std::string::npos) return false;
  return reply == "ok" || reply.rfind("ok ", 0) == 0 || reply.rfind("error ", 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  sim::SimDevice device;
  sim::Script script(device);
  std::istringstream lines(text);
  std::string line;
  for (int count = 0; count < kMaxLines && std::getline(lines, line); ++count) {
    std::string verb;
    std::istringstream(line) >> verb;
    // Plugging in publishes the device through the platform layer: its
    // work, not the language's.
    if (verb == "plug" || verb == "replug") continue;
    std::optional<sim::Wait> wait;
    const std::string reply = script.start(line, wait);
    if (wait) {
      // Handed back, not waited for; never longer than the bound.
      if (!reply.empty()) __builtin_trap();
      if (wait->deadline - std::chrono::steady_clock::now() > std::chrono::milliseconds(sim::Script::kMaxMilliseconds))
        __builtin_trap();
      wait->met(device);
      continue;
    }
    if (!wellFormed(reply)) __builtin_trap();
    if (script.quitRequested()) break;
  }
  return 0;
}

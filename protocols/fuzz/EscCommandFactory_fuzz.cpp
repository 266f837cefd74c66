// Feeds arbitrary bytes to the ESC command factory and to every operation of
// the command it makes, then cuts the bytes into packets the way the
// transports' stream filters do (header, then appendPayload of the rest).
#include "protocols/EscCommandFactory.h"

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const int n = static_cast<int>(size > 65536 ? 65536 : size);
  const Data input(bytes, n);
  EscCommandFactory* factory = EscCommandFactory::getInstance();

  {
    const std::unique_ptr<EscCommand> command(factory->makeCommand(input));
    check(command.get() != nullptr);
    const int header = command->getHeaderSize();
    check(header == 0 || header == 8);
    check(header == 0 ? command->size() == 0 : command->size() == n);
    (void)command->getName();
    (void)command->getPayloadLength();
    (void)command->requiresResponse();
    (void)command->matchesResponse(input);
    (void)command->isSameCommand(input);
    (void)command->isSameCommand(*command);
    (void)command->isResponseCommand(*command);
    const std::unique_ptr<EscCommand> copy(command->make(input));
    const std::unique_ptr<EscCommand> fresh(command->make());
  }

  // Stream cutting: a command from the first 8 bytes takes exactly its
  // payload from the bytes after them, in two chunks, and never more.
  if (n >= 8) {
    const std::unique_ptr<EscCommand> command(factory->makeCommand(Data(bytes, 8)));
    if (command->getHeaderSize() == 8) {
      const int promised = command->getPayloadLength();
      const int half = (n - 8) / 2;
      Data first(bytes + 8, half);
      Data second(bytes + 8 + half, n - 8 - half);
      command->appendPayload(first);
      command->appendPayload(second);
      check(command->size() <= 8 + promised);
      check(command->size() >= 8);
    }
  }
  return 0;
}

#include "transports/esc/FilterEscCommands.h"

#include <cstring>

#include "export/Common/BasicLogger.h"
#include "protocols/EscCommand.h"
#include "protocols/EscCommandFactory.h"
#include "service/model/settings/ServiceLog.h"

namespace {

constexpr int kHeader = EscCommand::kHeaderSize;
constexpr unsigned char kEscape = EscCommand::kEscape;

}  // namespace

FilterEscCommands::FilterEscCommands() = default;

FilterEscCommands::~FilterEscCommands() = default;

void FilterEscCommands::addData(const Data& data) {
  stream.append(data);
  doFilterDataStream();
}

bool FilterEscCommands::getNext(Data& command) {
  command.setTransferred(0);
  if (!ready) return false;
  command.append(stream.getBuffer(), static_cast<int>(commandLength));
  stream.consume(static_cast<int>(commandLength), true);
  commandLength = 0;
  ready = false;
  doFilterDataStream();
  return true;
}

Data FilterEscCommands::takeAll() {
  Data all(stream.getBuffer(), stream.size());
  stream = Data();
  commandLength = 0;
  ready = false;
  return all;
}

bool FilterEscCommands::doFilterDataStream() {
  for (;;) {
    if (ready) return true;
    if (stream.size() < kHeader) return false;
    const unsigned char* bytes = stream.getBuffer();
    if (bytes[0] != kEscape) {
      const void* next = std::memchr(bytes, kEscape, static_cast<std::size_t>(stream.size()));
      const int count = next ? static_cast<int>(static_cast<const unsigned char*>(next) - bytes) : stream.size();
      if (serviceLogEnabled(logChannelUtility, 8))
        serviceLog(logChannelUtility, 8,
                "FilterEscCommands::doFilterDataStream: discarding " + std::to_string(count) +
                    " bytes, data=" + hexDump(bytes, count, true) + ".");
      stream.consume(count, true);
      continue;
    }
    EscCommandFactory* factory = EscCommandFactory::getInstance();
    const std::unique_ptr<EscCommand> command(factory->makeCommand(Data(bytes, kHeader)));
    if (!command.get() || command->getName() == "NullEscCommand") {
      stream.consume(1, true);
      if (serviceLogEnabled(logChannelUtility, 8))
        serviceLog(logChannelUtility, 8,
                "FilterEscCommands::doFilterDataStream: unknown Esc command dataStream size=" +
                    std::to_string(stream.size()) + " after consumeing 1.");
      continue;
    }
    const std::uint32_t length = command->getPayloadLength() + static_cast<std::uint32_t>(kHeader);
    if (static_cast<std::uint32_t>(stream.size()) < length) return false;
    commandLength = length;
    ready = true;
    return true;
  }
}

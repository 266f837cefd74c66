#include "protocols/EscCommandFactory.h"

#include "export/Common/CriticalSectionLock.h"
#include "export/Common/Win32Exception.h"
#include "protocols/EscDeviceCommands.h"
#include "protocols/EscFaxCommands.h"
#include "protocols/EscReplies.h"
#include "protocols/EscScanCommands.h"

EscCommandFactory* EscCommandFactory::getInstance() {
  // Created once under the runtime's initialisation guard and destroyed with
  // the module that holds it: a plug-in is unloaded only after its reader
  // threads have stopped, and a pointer kept in an unloaded module would
  // lose the factory for good.
  static EscCommandFactory instance;
  return &instance;
}

EscCommandFactory::EscCommandFactory() {
  // No two of these classes recognise the same packet, so the order decides
  // nothing among them.
  registerCommand(HCopyPaperSizeSetEscCommand());
  registerCommand(HCopyParameterGetEscCommand());
  registerCommand(HDevCopyLockEscCommand());
  registerCommand(HDevCopyUnlockEscCommand());
  registerCommand(HDevNetworkScanRequestEscCommand());
  registerCommand(HDevParameterGetEscCommand());
  registerCommand(HDevParameterSetEscCommand());
  registerCommand(HDevScanLockEscCommand());
  registerCommand(HDevScanUnlockEscCommand());
  registerCommand(HScanAbortEscCommand());
  registerCommand(HScanAdfStatusEscCommand());
  registerCommand(HScanClippingEscCommand());
  registerCommand(HScanColorFormatEscCommand());
  registerCommand(HScanDpiEscCommand());
  registerCommand(HScanGoEscCommand());
  registerCommand(HScanImageFilterEscCommand());
  registerCommand(HScanImageProcessingEscCommand());
  registerCommand(HScanRawEscCommand());
  registerCommand(HScanExposureTimeEscCommand());
  registerCommand(HScanOffsetEscCommand());
  registerCommand(HScanSizeEscCommand());
  registerCommand(HScanVersionEscCommand());
  registerCommand(PCopyDataEscCommand());
  registerCommand(PDevParameterGetStatusEscCommand());
  registerCommand(PDevNetworkScanStatusEscCommand());
  registerCommand(PScanDataEscCommand());
  registerCommand(PScanVersionEscCommand());
  registerCommand(PStatusEscCommand());
  registerCommand(HScanSmartEscCommand());
  registerCommand(HFaxQueryBufferSpaceEscCommand());
  registerCommand(HFaxAbortEscCommand());
  registerCommand(HFaxModemDataGetEscCommand());
  registerCommand(HFaxModemDataSendEscCommand());
  registerCommand(HFaxModemStatusEscCommand());
  registerCommand(HDevHostNameListSetEscCommand());
  registerCommand(HScanStatusGetEscCommand());
}

std::unique_ptr<EscCommand> EscCommandFactory::makeCommand(const Data& data) const {
  if (data.size() == 0 || data.getBuffer()[0] != EscCommand::kEscape) return nullCommand.make();
  for (const auto& registered : commands) {
    if (registered->isCommand(data)) {
      std::unique_ptr<EscCommand> command = registered->make(data);
      return command ? std::move(command) : nullCommand.make();
    }
  }
  try {
    return std::make_unique<StandardEscCommand>(data);
  } catch (const Win32Exception&) {
    // Fewer than 8 bytes: no packet yet.
    return nullCommand.make();
  }
}

void EscCommandFactory::registerCommand(const EscCommand& command) {
  CriticalSectionLock guard(lock);
  const std::string name = command.getName();
  for (const auto& registered : commands) {
    if (registered->getName() == name) return;
  }
  std::unique_ptr<EscCommand> prototype = command.make();
  if (prototype) commands.push_back(std::move(prototype));
}

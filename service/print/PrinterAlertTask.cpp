#include "service/print/PrinterAlertTask.h"

#include "export/Common/Data.h"
#include "platform/base/base.h"
#include "protocols/NpaCommand.h"
#include "protocols/RegisterForAlertsCommands.h"
#include "protocols/TransportNames.h"
#include "service/model/events/ClientCall.h"
#include "service/model/frame/Printer.h"
#include "service/model/settings/ServiceLog.h"

#include <cstdio>
#include <mutex>

namespace {

constexpr DWORD kPrinterInkjet = 0x100000;

std::string hex(const Data& packet) { return toHexString(packet.getBuffer(), packet.size()); }

std::string hexNumber(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "%lx", static_cast<unsigned long>(value));
  return text;
}

void logType(const char* name, const Data& packet, DWORD type) {
  if (!serviceLogEnabled(logChannelServer, 8)) return;
  serviceLog(logChannelServer, 8, std::string(name) + "(" + hex(packet) + ") alertType=" + hexNumber(type));
}

void logClassification(const Data& packet, const char* text) {
  if (!serviceLogEnabled(logChannelServer, 8)) return;
  serviceLog(logChannelServer, 8, "PrinterAlertTask::getAlertType(" + hex(packet) + text);
}

}  // namespace

PrinterAlertTask::PrinterAlertTask(Printer& printer) : printer(printer) {
  commands.push_back(std::make_unique<RegisterForDeviceStatusAlertsCommand>());
  commands.push_back(std::make_unique<RegisterForCorvexaExtendedAlertsCommand>());
  commands.push_back(std::make_unique<RegisterForCorvexaExtendedAlertsWithLanguageIdCommand>());
  commands.push_back(std::make_unique<RegisterForCorvexaExtensionAlertsCommand>());
  commands.push_back(std::make_unique<RegisterForPanelAlertsCommand>());
}

PrinterAlertTask::~PrinterAlertTask() {
  detachFromAll();
  std::lock_guard<std::mutex> guard(clientLock);
  clients.clear();
}

int PrinterAlertTask::getClientCount() {
  std::lock_guard<std::mutex> guard(clientLock);
  return static_cast<int>(clients.size());
}

DWORD PrinterAlertTask::unionOfMasks(DWORD exceptClientId, bool exceptOne) {
  std::lock_guard<std::mutex> guard(clientLock);
  DWORD mask = 0;
  for (const auto& [clientId, client] : clients) {
    if (!(exceptOne && clientId == exceptClientId)) mask |= client.mask;
  }
  return mask;
}

DWORD PrinterAlertTask::registerClient(const AlertClient& client) {
  std::lock_guard<std::mutex> registration(registrationLock);
  const DWORD oldMask = unionOfMasks(0, false);
  if (client.mask == 0) {
    serviceLog(logChannelServer, 8, "Alert mask cannot be 0.");
    return ERROR_INVALID_PARAMETER;
  }
  const DWORD newMask = oldMask | client.mask;
  // A printer that was reset knows of no registration: the whole union is
  // sent again.
  const bool resend = needRegistration.load();
  const DWORD registeredMask = resend ? 0 : oldMask;
  DWORD result = 0;
  if (newMask == registeredMask) {
    serviceLog(logChannelServer, 8, "Server is already registered with printer for desired alerts");
  } else {
    if (serviceLogEnabled(logChannelServer, 8)) {
      serviceLog(logChannelServer, 8,
                 "PrinterAlertTask::registerClient() handle=" + std::to_string(printer.getHandle()) +
                     " sending NPA to register for alerts");
    }
    LinkedComponent* connection = printer.doGetConnection(ConnectionName::bidi);
    result = 1;
    for (const auto& command : commands) {
      if (!command->bidiRequired(registeredMask, newMask)) continue;
      command->encodeMask(newMask);
      Data request = command->getPacket();
      Data reply;
      if (printer.doExchangeNpa(request, reply) == 0) result = 0;
    }
    if (result == 0) {
      if (oldMask == 0) {
        printer.setAlertsRegistered(true);
        attachTo(&printer);
        printer.changeCount(*connection, 1);
      }
      needRegistration.store(false);
    }
    printer.releaseConnection(connection);
    if (result != 0) return result;
  }
  std::lock_guard<std::mutex> guard(clientLock);
  clients[client.clientId] = client;
  return result;
}

DWORD PrinterAlertTask::unregisterClient(DWORD clientId) {
  {
    std::lock_guard<std::mutex> registration(registrationLock);
    if (!removeClient(clientId)) return 1;
  }
  // Outside the registration lock: a callback in flight may itself be
  // registering another client.
  calls.waitUntilIdle(clientCallKey(printer.getHandle(), clientId));
  return 0;
}

bool PrinterAlertTask::removeClient(DWORD clientId) {
  const DWORD all = unionOfMasks(0, false);
  const DWORD remaining = unionOfMasks(clientId, true);
  bool found = false;
  bool any = false;
  {
    std::lock_guard<std::mutex> guard(clientLock);
    found = clients.count(clientId) != 0;
    any = !clients.empty();
  }
  if (any && remaining != all) {
    for (const auto& command : commands) {
      if (!command->bidiRequired(all, remaining)) continue;
      command->encodeMask(remaining);
      Data request = command->getPacket();
      Data reply;
      const DWORD result = printer.doExchangeNpa(request, reply);
      if (result != 0 && serviceLogEnabled(logChannelServer, 8)) {
        serviceLog(logChannelServer, 8,
                   "PrinterAlertTask::unregisterClient() - exchangeNpa() failed, rc=" + std::to_string(result));
      }
    }
  }
  if (remaining == 0) {
    detachFrom(&printer);
    printer.setAlertsRegistered(false);
    LinkedComponent* connection = printer.doGetConnection(ConnectionName::bidi);
    printer.changeCount(*connection, 0);
    printer.releaseConnection(connection);
  }
  if (!found) return false;
  std::lock_guard<std::mutex> guard(clientLock);
  clients.erase(clientId);
  return true;
}

DWORD PrinterAlertTask::getAlertType(const Data& packet) {
  if (packet.size() < 6) {
    logClassification(packet, "), not enough data");
    return 0;
  }
  const unsigned char* bytes = packet.getBuffer();
  if (bytes[0] != NpaCommand::kStartByte) {
    logClassification(packet, "), Data does not begin with 0xA5");
    return 0;
  }
  if ((bytes[4] & 0xF0) != 0xF0) {
    logClassification(packet, "), Data is not an alert");
    return 0;
  }
  switch (bytes[5]) {
    case 0x01:
    case 0x80:
      logClassification(packet, "), ALERTS_PRINTER_INKJET");
      return kPrinterInkjet;
    case 0x03:
      return getExtensionAlertType(packet);
    case 0x73:
      return getExtendedAlertType(packet);
    case 0xE1:
      return getPanelAlertType(packet);
    default:
      logClassification(packet, "), unknown alert type");
      return 0;
  }
}

DWORD PrinterAlertTask::getExtensionAlertType(const Data& packet) {
  // A byte the packet does not hold reads as -1 and classifies as nothing.
  DWORD type = 0;
  switch (NpaCommand::packetByte(packet, 6)) {
    case 0x80:
      type = 0x20000;
      break;
    case 0x40:
      type = 0x10000;
      break;
    case 0x20:
      type = 0x8000;
      break;
    case 0x10:
      type = 0x4000;
      break;
    case 0x08:
      type = 0x2000;
      break;
    case 0x04:
      type = 0x1000;
      break;
    case 0x02:
      type = 0x800;
      break;
    case 0x01:
      type = 0x400;
      break;
    default:
      break;
  }
  logType("PrinterAlertTask::getExtensionAlertType", packet, type);
  return type;
}

DWORD PrinterAlertTask::getExtendedAlertType(const Data& packet) {
  DWORD type = 0;
  if (NpaCommand::packetByte(packet, 7) == 1) {
    type = 0x100000;
  } else if (NpaCommand::packetByte(packet, 9) == 1) {
    type = 0x200000;
  } else {
    switch (NpaCommand::packetByte(packet, 10)) {
      case 1:
        type = 0x400000;
        break;
      case 2:
        type = 0x800000;
        break;
      case 4:
        type = 0x1000000;
        break;
      default:
        break;
    }
  }
  logType("PrinterAlertTask::getExtendedAlertType", packet, type);
  return type;
}

DWORD PrinterAlertTask::getPanelAlertType(const Data& packet) {
  const DWORD type = 0x80000;
  logType("PrinterAlertTask::getPanelAlertType", packet, type);
  return type;
}

bool PrinterAlertTask::isNpaAlert(const Data& packet) {
  return packet.size() > 7 && packet.getBuffer()[0] == NpaCommand::kStartByte &&
         packet.getBuffer()[NpaCommand::kCommandOffset] >= 0xF0;
}

void PrinterAlertTask::doUpdate(Data& packet) {
  if (!isNpaAlert(packet)) return;
  const DWORD handle = printer.getHandle();
  std::vector<DWORD> snapshot;
  {
    std::lock_guard<std::mutex> guard(clientLock);
    for (const auto& [clientId, client] : clients) snapshot.push_back(clientId);
  }
  const DWORD type = getAlertType(packet);
  if (type == 0) return;
  for (DWORD clientId : snapshot) {
    AlertCallback callback = nullptr;
    std::unique_ptr<InFlightCalls::Call> call;
    {
      std::lock_guard<std::mutex> guard(clientLock);
      const auto found = clients.find(clientId);
      if (found == clients.end() || (found->second.mask & type) == 0) continue;
      callback = found->second.callback;
      call = std::make_unique<InFlightCalls::Call>(calls, clientCallKey(handle, clientId));
    }
    if (!callback) continue;
    if (serviceLogEnabled(logChannelServer, 8)) {
      serviceLog(logChannelServer, 8,
                 "PrinterAlertTask sending: " + hex(packet) + " to clientId=" + std::to_string(clientId));
    }
    const ClientCallOutcome outcome =
        callClient([&] { callback(handle, packet.getBuffer(), static_cast<DWORD>(packet.size()), clientId); });
    if (outcome.failed) {
      serviceLog(logChannelServer, 1,
                 "PrinterAlertTask handle=" + std::to_string(handle) + " clientID=" + std::to_string(clientId) +
                     " callback failed: " + outcome.text);
    }
  }
}

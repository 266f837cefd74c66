// The test side of the fake transport: registers it with the transport
// loader, sets the settings it reads when loaded, reads the record of its
// export calls and reaches its control object once it is loaded. Also the
// fixture that gives a test the service's process-wide objects and tears
// them down again (unloading the plug-in) at its end.
#pragma once

#include "platform/base/base.h"
#include "service/testing/FakeTransportControl.h"

#include <gtest/gtest.h>

#include <string>

namespace fake_transport {

// Registers the plug-in under the name in "Transports\Local" (or the given
// list) of the running module's Local section.
void registerTransport(const std::string& transportName = kDefaultName, const char* listKey = nullptr);
void setSetting(const char* name, DWORD value);
void setSetting(const char* name, const std::string& value);
// "TransportInitialize;TransportGetInfo;..." in call order.
std::string calls();
// The control of the loaded plug-in; null while it is not loaded.
FakeTransportControl* control();
bool isLoaded();
// A device record of the fake transport.
std::string deviceText(DWORD handle, const std::string& kind, const std::string& transportName = kDefaultName);

}  // namespace fake_transport

// Makes the process's logger (the communication system counted as
// installed) and reads what it wrote.
void startServiceLog();
std::string serviceLogText();

// Creates the localisation object (and with it the registry paths) for the
// test program; tears down every process-wide object of the device model.
class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

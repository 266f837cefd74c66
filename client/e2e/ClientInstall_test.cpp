// The client library's install and control functions: each runs the server
// program with its switch, waits for it, and answers its exit code.
#include <gtest/gtest.h>

#include "platform/modules/modules.h"
#include "platform/registry/registry.h"
#include "platform/services/services.h"
#include "server/testing/ComTestSetup.h"
#include "service/api/QmxApi.h"

#include <string>

namespace {

using namespace com_testing;

struct InstallApi {
  decltype(&::QmxInstall) install = nullptr;
  decltype(&::QmxUninstall) uninstall = nullptr;
  decltype(&::QmxResume) resume = nullptr;
  decltype(&::QmxSuspend) suspend = nullptr;
  decltype(&::QmxAddTransport) addTransport = nullptr;
  decltype(&::QmxAddMonitor) addMonitor = nullptr;
};

template <class Function>
Function find(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool serviceExists() {
  namespace svc = platform::services;
  SC_HANDLE manager = svc::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = manager ? svc::OpenServiceA(manager, "PNQT_device", SERVICE_ALL_ACCESS) : nullptr;
  if (service) svc::CloseServiceHandle(service);
  if (manager) svc::CloseServiceHandle(manager);
  return service != nullptr;
}

bool classRegistered() {
  HKEY key = nullptr;
  const std::string path = "CLSID\\" + platform::com::textFromGuid(kServerClsid);
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

class ClientInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(makeMachineKeys());
    ASSERT_TRUE(writeLocalizationFile());
    module = LoadLibraryA("PNQTcomc.dll");
    ASSERT_NE(module, nullptr);
    api.install = find<decltype(api.install)>(module, "QmxInstall");
    api.uninstall = find<decltype(api.uninstall)>(module, "QmxUninstall");
    api.resume = find<decltype(api.resume)>(module, "QmxResume");
    api.suspend = find<decltype(api.suspend)>(module, "QmxSuspend");
    api.addTransport = find<decltype(api.addTransport)>(module, "QmxAddTransport");
    api.addMonitor = find<decltype(api.addMonitor)>(module, "QmxAddMonitor");
    ASSERT_TRUE(api.install && api.uninstall && api.resume && api.suspend && api.addTransport && api.addMonitor);
  }
  // The library stays loaded: its Localize instance, made by the install
  // functions, lives as long as the library's own statics.

  HMODULE module = nullptr;
  InstallApi api;
};

TEST_F(ClientInstallTest, TheFunctionsRunTheServerProgramAndAnswerItsResult) {
  // Before the system is installed the program refuses, and says so.
  EXPECT_EQ(api.addMonitor(), ERROR_NOT_READY);
  EXPECT_EQ(api.addTransport("PNQTusb1"), ERROR_NOT_READY);
  EXPECT_EQ(api.addTransport(nullptr), ERROR_INVALID_PARAMETER);

  ASSERT_EQ(api.install(), 0u);
  EXPECT_TRUE(serviceExists());
  EXPECT_TRUE(classRegistered());
  // Installing twice runs the program twice; both succeed.
  EXPECT_EQ(api.install(), 0u);

  // A name with a folder never reaches the service library.
  EXPECT_EQ(api.addTransport("..\\PNQTusb1"), ERROR_INVALID_PARAMETER);
  // The name is passed as given; the program removes the blanks.
  EXPECT_EQ(api.addTransport("PNQT usb1"), 0u);

  EXPECT_EQ(api.suspend(), 0u);
  EXPECT_FALSE(serviceExists());
  EXPECT_FALSE(classRegistered());
  EXPECT_EQ(api.resume(), 0u);
  EXPECT_TRUE(serviceExists());
  EXPECT_TRUE(classRegistered());

  EXPECT_EQ(api.uninstall(), 0u);
  EXPECT_FALSE(serviceExists());
  EXPECT_FALSE(classRegistered());
}

}  // namespace

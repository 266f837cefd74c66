// The proxy library PNQTprox loaded by name: the identities it reads from
// the installed edition, and the registration its exports write and remove.
#include <gtest/gtest.h>

#include <string>

#include "platform/com/marshal.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

namespace {

using platform::com::textFromGuid;
using Registration = HRESULT (*)();

const char* const kServerIid = "{6D1B2C3A-0F4E-4A51-9C7D-2B8E1F0A3C41}";
const char* const kServerClsid = "{6D1B2C3A-0F4E-4A51-9C7D-2B8E1F0A3C42}";
const char* const kEventSinkIid = "{6D1B2C3A-0F4E-4A51-9C7D-2B8E1F0A3C43}";
const char* const kQmxPlaceholder = "{FFFFFFFF-FFFF-FFFF-FFFF-F0F0F0F0F0F0}";
const char* const kEventsPlaceholder = "{FFFFFFFF-FFFF-FFFF-FFFF-F3F3F3F3F3F3}";

std::string classesText(const std::string& path, const char* name = "") {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<no key>";
  char value[1024] = {};
  DWORD size = sizeof value - 1;
  const LONG result = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(value) : "<no value>";
}

// Subkeys of HKEY_CLASSES_ROOT's key, as one text (empty: none or no key).
std::string subkeys(const char* path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string names;
  char name[256];
  for (DWORD index = 0;; ++index) {
    DWORD size = sizeof name;
    if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names += std::string(name) + ";";
  }
  RegCloseKey(key);
  return names;
}

// The edition's Runtime key for the proxy library's prefix "pnqt" (brand
// "pn"): written before the library is loaded or after, as a test needs.
class ProxyRegistrationTest : public ::testing::Test {
 protected:
  static void setRuntime(const char* name, const std::string& value) {
    const char* const path = "Software\\NuvelaInkjet\\Qmx\\Local\\pnqt\\Runtime";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }
  static void installEdition() {
    setRuntime("ServerIID", kServerIid);
    setRuntime("ServerCLSID", kServerClsid);
    setRuntime("EventSinkIID", kEventSinkIid);
  }

  void load() {
    proxy = LoadLibraryA("PNQTprox.dll");
    ASSERT_NE(proxy, nullptr);
    registerServer = reinterpret_cast<Registration>(
        reinterpret_cast<void (*)()>(GetProcAddress(proxy, "DllRegisterServer")));
    unregisterServer = reinterpret_cast<Registration>(
        reinterpret_cast<void (*)()>(GetProcAddress(proxy, "DllUnregisterServer")));
    getMarshaller = reinterpret_cast<GetMarshallerExport>(
        reinterpret_cast<void (*)()>(GetProcAddress(proxy, kGetMarshallerExport)));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);
    ASSERT_NE(getMarshaller, nullptr);
  }

  HRESULT marshallerFor(const char* iidText) {
    GUID iid{};
    EXPECT_TRUE(platform::com::guidFromText(iidText, iid));
    platform::com::InterfaceMarshaller* marshaller = nullptr;
    const HRESULT hr = getMarshaller(&iid, &marshaller);
    EXPECT_EQ(SUCCEEDED(hr), marshaller != nullptr);
    return hr;
  }

  // The entries of one registration: both interfaces served by the proxy
  // class whose id is the server interface's.
  static void expectRegisteredUnder(const std::string& qmx, const std::string& events) {
    EXPECT_EQ(classesText("Interface\\" + qmx), "IQmx");
    EXPECT_EQ(classesText("Interface\\" + qmx + "\\NumMethods"), "63");
    EXPECT_EQ(classesText("Interface\\" + qmx + "\\ProxyStubClsid32"), qmx);
    EXPECT_EQ(classesText("Interface\\" + events), "IEvents");
    EXPECT_EQ(classesText("Interface\\" + events + "\\NumMethods"), "7");
    EXPECT_EQ(classesText("Interface\\" + events + "\\ProxyStubClsid32"), qmx);
    EXPECT_EQ(classesText("CLSID\\" + qmx), "PSFactoryBuffer");
    const std::string library = classesText("CLSID\\" + qmx + "\\InprocServer32");
    EXPECT_NE(library.find("\\PNQTprox."), std::string::npos) << library;
    // The activation of a proxy loads the library by that name.
    EXPECT_EQ(LoadLibraryA(library.c_str()), GetModuleHandleA("PNQTprox.dll"));
    EXPECT_EQ(classesText("CLSID\\" + qmx + "\\InprocServer32", "ThreadingModel"), "Both");
  }

  HMODULE proxy = nullptr;
  Registration registerServer = nullptr;
  Registration unregisterServer = nullptr;
  GetMarshallerExport getMarshaller = nullptr;
};

TEST_F(ProxyRegistrationTest, RegistrationUsesTheEditionsIdentitiesAndUnregistrationRemovesEveryEntry) {
  installEdition();
  load();
  EXPECT_EQ(subkeys("Interface"), "");
  EXPECT_EQ(subkeys("CLSID"), "");

  ASSERT_EQ(registerServer(), S_OK);
  expectRegisteredUnder(kServerIid, kEventSinkIid);
  EXPECT_EQ(subkeys("CLSID"), std::string(kServerIid) + ";");
  EXPECT_EQ(marshallerFor(kServerIid), S_OK);
  EXPECT_EQ(marshallerFor(kEventSinkIid), S_OK);
  // The class id is read and checked, never served.
  EXPECT_EQ(marshallerFor(kServerClsid), E_NOINTERFACE);
  EXPECT_EQ(marshallerFor(kQmxPlaceholder), E_NOINTERFACE);

  // Registering again leaves one set.
  ASSERT_EQ(registerServer(), S_OK);
  EXPECT_EQ(subkeys("Interface"), std::string(kServerIid) + ";" + kEventSinkIid + ";");

  ASSERT_EQ(unregisterServer(), S_OK);
  EXPECT_EQ(subkeys("Interface"), "");
  EXPECT_EQ(subkeys("CLSID"), "");
  // Removing what is gone already is no failure.
  EXPECT_EQ(unregisterServer(), S_OK);
}

TEST_F(ProxyRegistrationTest, WithoutAnInstalledEditionTheLibraryRegistersUnderItsPlaceholders) {
  load();
  ASSERT_EQ(registerServer(), S_OK);
  expectRegisteredUnder(kQmxPlaceholder, kEventsPlaceholder);
  EXPECT_EQ(marshallerFor(kQmxPlaceholder), S_OK);
  ASSERT_EQ(unregisterServer(), S_OK);
  EXPECT_EQ(subkeys("Interface"), "");
}

// An edition installed after the process loaded the library: the
// registration and the marshallers read its identities then.
TEST_F(ProxyRegistrationTest, AnEditionInstalledAfterTheLoadIsReadAgain) {
  load();
  installEdition();
  EXPECT_EQ(marshallerFor(kEventSinkIid), S_OK);
  ASSERT_EQ(registerServer(), S_OK);
  expectRegisteredUnder(kServerIid, kEventSinkIid);
  EXPECT_EQ(classesText(std::string("Interface\\") + kQmxPlaceholder), "<no key>");
}

// A value that is no identifier keeps the library from serving or
// registering anything, although it never uses the class id.
TEST_F(ProxyRegistrationTest, AClassIdThatIsNoIdentifierKeepsTheLibraryFromLoading) {
  installEdition();
  setRuntime("ServerCLSID", "not an identifier");
  load();
  EXPECT_EQ(registerServer(), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  EXPECT_EQ(unregisterServer(), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  EXPECT_EQ(marshallerFor(kServerIid), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  EXPECT_EQ(subkeys("Interface"), "");
}

// Spoiled after the load: the registration goes on with what was read up
// to the bad value (the sink keeps its placeholder).
TEST_F(ProxyRegistrationTest, AValueSpoiledAfterTheLoadStopsThePatchingWhereItFails) {
  load();
  installEdition();
  setRuntime("ServerCLSID", "{6D1B2C3A-0F4E-4A51-9C7D-2B8E1F0A3C4}");
  ASSERT_EQ(registerServer(), S_OK);
  expectRegisteredUnder(kServerIid, kEventsPlaceholder);
}

TEST_F(ProxyRegistrationTest, AnOverlongValueIsNoIdentifier) {
  installEdition();
  setRuntime("EventSinkIID", std::string(kEventSinkIid) + "0123456789");
  load();
  EXPECT_EQ(registerServer(), HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
}

}  // namespace

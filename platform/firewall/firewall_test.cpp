/*
 * Drives the firewall's COM classes as a client would and compares what they answer with what the
 * root then holds. The fixture opens a COM apartment around each test and puts the firewall
 * setting back to "windows" afterwards. Its two helpers walk the chain of interfaces from the
 * manager down, one to authorize a program and one to add a port mapping, and hand back the
 * HRESULTs for the test to judge. Small owners release strings and interface pointers on every way
 * out, early returns included.
 */
#include "platform/firewall/firewall.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Widens byte by byte, so it suits ASCII text only; a UTF-8 sequence would become several
// unrelated characters. The closing zero is needed because SysAllocString reads up to it.
std::vector<OLECHAR> wide(const std::string& text) {
  std::vector<OLECHAR> out(text.begin(), text.end());
  out.push_back(0);
  return out;
}

// A BSTR for the length of the test.
struct Text {
  // SysAllocString makes its own copy, so the temporary vector may go at the end of this
  // initializer.
  explicit Text(const std::string& text) : value(SysAllocString(wide(text).data())) {}
  ~Text() { SysFreeString(value); }
  BSTR value;
};

// Owns one reference, received by passing &held.p as an out-pointer. A call that fails and leaves
// p null needs no release. Locals go in reverse order, so an object reached through the manager is
// released before the manager.
template <class T>
struct Held {
  ~Held() {
    if (p) p->Release();
  }
  T* p = nullptr;
};

class FirewallTest : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, the answer when the thread's apartment is already open; that
  // too must be paired with the CoUninitialize in TearDown.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override {
    CoUninitialize();
    platform::setRootSetting("firewall", "windows");
  }

  HRESULT addApplication(const std::string& path, const std::string& name, VARIANT_BOOL enabled) {
    Held<INetFwMgr> manager;
    HRESULT hr = CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr,
                                  reinterpret_cast<void**>(&manager.p));
    // The way out under "icf" and "none", where the manager class is not registered.
    if (FAILED(hr)) return hr;
    Held<INetFwPolicy> policy;
    Held<INetFwProfile> profile;
    Held<INetFwAuthorizedApplications> applications;
    Held<INetFwAuthorizedApplication> application;
    EXPECT_EQ(manager.p->get_LocalPolicy(&policy.p), S_OK);
    EXPECT_EQ(policy.p->get_CurrentProfile(&profile.p), S_OK);
    EXPECT_EQ(profile.p->get_AuthorizedApplications(&applications.p), S_OK);
    hr = CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                          IID_INetFwAuthorizedApplication, reinterpret_cast<void**>(&application.p));
    if (FAILED(hr)) return hr;
    Text pathText(path), nameText(name);
    // An empty path leaves the property unset instead of setting an empty string, so Add meets an
    // application that never had a path.
    if (!path.empty()) application.p->put_ProcessImageFileName(pathText.value);
    application.p->put_Name(nameText.value);
    application.p->put_Enabled(enabled);
    return applications.p->Add(application.p);
  }

  // Every connection the sharing manager lists gets the mapping; the
  // results in order.
  std::vector<HRESULT> addMapping(const std::string& name, UCHAR protocol, USHORT port, bool enable) {
    std::vector<HRESULT> results;
    Held<INetSharingManager> manager;
    // A manager that cannot be made gives one E_FAIL, which differs from the empty vector of a
    // manager that lists no connection.
    if (FAILED(CoCreateInstance(CLSID_NetSharingManager, nullptr, CLSCTX_ALL, IID_INetSharingManager,
                                reinterpret_cast<void**>(&manager.p))))
      return {E_FAIL};
    Held<INetSharingEveryConnectionCollection> collection;
    Held<IUnknown> unknown;
    Held<IEnumVARIANT> items;
    EXPECT_EQ(manager.p->get_EnumEveryConnection(&collection.p), S_OK);
    EXPECT_EQ(collection.p->get__NewEnum(&unknown.p), S_OK);
    // get__NewEnum hands out a plain IUnknown, so the enumerator's own interface has to be asked
    // for.
    EXPECT_EQ(unknown.p->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items.p)), S_OK);
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // Asks for one item at a time; S_FALSE after the last connection ends the loop.
    while (items.p->Next(1, &item, &fetched) == S_OK && fetched == 1) {
      Held<INetConnection> connection;
      EXPECT_EQ(item.vt, VT_UNKNOWN);
      // QueryInterface takes a reference of its own, so the connection does not depend on the
      // item, which is cleared further down.
      EXPECT_EQ(item.punkVal->QueryInterface(IID_INetConnection, reinterpret_cast<void**>(&connection.p)), S_OK);
      Held<INetConnectionProps> props;
      EXPECT_EQ(manager.p->get_NetConnectionProps(connection.p, &props.p), S_OK);
      DWORD flags = 0;
      NETCON_MEDIATYPE media = 0;
      props.p->get_Characteristics(&flags);
      props.p->get_MediaType(&media);
      EXPECT_EQ(flags & NCCF_FIREWALLED, NCCF_FIREWALLED);
      EXPECT_EQ(media, NCM_LAN);
      Held<INetSharingConfiguration> configuration;
      EXPECT_EQ(manager.p->get_INetSharingConfigurationForINetConnection(connection.p, &configuration.p), S_OK);
      Text nameText(name), target("127.0.0.1");
      Held<INetSharingPortMapping> mapping;
      HRESULT hr = configuration.p->AddPortMapping(nameText.value, protocol, port, port, 0, target.value,
                                                   ICSTT_IPADDRESS, &mapping.p);
      // mapping.p is used only after a successful add; a refused one keeps its own error as the
      // result.
      if (SUCCEEDED(hr) && enable) hr = mapping.p->Enable();
      results.push_back(hr);
      // Drops the item's reference before the next call to Next writes over it.
      VariantClear(&item);
    }
    return results;
  }
};

}  // namespace

TEST_F(FirewallTest, AnAuthorizedProgramIsRecordedOnceByItsPathAsAsked) {
  EXPECT_EQ(addApplication("/opt/prog/server", "Model Server", VARIANT_FALSE), S_OK);
  EXPECT_EQ(addApplication("/opt/prog/other", "Other", VARIANT_TRUE), S_OK);
  // The same path as the first call, so the record is replaced in its old place, index 0. The tab
  // separates fields in the record, and the name is read back with a space there.
  EXPECT_EQ(addApplication("/opt/prog/server", "Model Server\tagain", VARIANT_TRUE), S_OK);  // replaces
  EXPECT_EQ(addApplication("", "No path", VARIANT_FALSE), E_INVALIDARG);
  const auto recorded = platform::firewall::authorizedApplications();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].path, "/opt/prog/server");
  EXPECT_EQ(recorded[0].name, "Model Server again");
  EXPECT_TRUE(recorded[0].enabled);
  EXPECT_EQ(recorded[1].name, "Other");
  EXPECT_TRUE(platform::firewall::portMappings().empty());
}

TEST_F(FirewallTest, WhichClassesExistFollowsTheFirewallSetting) {
  const struct {
    const char* setting;
    HRESULT manager, sharing;
    size_t connections;
  } cases[] = {
      {"windows", S_OK, S_OK, 0},
      {"icf", REGDB_E_CLASSNOTREG, S_OK, 1},
      {"none", REGDB_E_CLASSNOTREG, REGDB_E_CLASSNOTREG, 0},
  };
  for (const auto& c : cases) {
    platform::setRootSetting("firewall", c.setting);
    Held<IUnknown> manager, sharing;
    EXPECT_EQ(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr,
                               reinterpret_cast<void**>(&manager.p)),
              c.manager)
        << c.setting;
    EXPECT_EQ(CoCreateInstance(CLSID_NetSharingManager, nullptr, CLSCTX_INPROC_SERVER, IID_INetSharingManager,
                               reinterpret_cast<void**>(&sharing.p)),
              c.sharing)
        << c.setting;
    // Skipped for "none", where addMapping would return its single E_FAIL: a size of 1 against the
    // 0 connections expected.
    if (c.sharing == S_OK) {
      EXPECT_EQ(addMapping("Probe " + std::string(c.setting), 17, 6000, false).size(), c.connections);
    }
  }
  // Only in-process activation makes them; a wrong interface is refused.
  Held<IUnknown> none;
  // The loop ends on "none"; without this the class would not be registered, and the interface
  // check would not be reached.
  platform::setRootSetting("firewall", "windows");
  EXPECT_EQ(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetSharingManager,
                             reinterpret_cast<void**>(&none.p)),
            E_NOINTERFACE);
}

TEST_F(FirewallTest, PortMappingsAreRecordedAndEnabledAndADuplicateIsRefused) {
  platform::setRootSetting("firewall", "icf");
  EXPECT_EQ(addMapping("Model Network Discovery", 17, 5353, false), std::vector<HRESULT>{S_OK});
  EXPECT_EQ(addMapping("Model Network Scanning", 17, 19411, true), std::vector<HRESULT>{S_OK});
  // Only the name differs from the first mapping: protocol 17 with port 5353 is what makes it a
  // duplicate.
  EXPECT_EQ(addMapping("Again", 17, 5353, false), std::vector<HRESULT>{HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS)});
  EXPECT_EQ(addMapping("", 17, 7000, false), std::vector<HRESULT>{E_INVALIDARG});
  EXPECT_EQ(addMapping("Port 0", 17, 0, false), std::vector<HRESULT>{E_INVALIDARG});
  EXPECT_EQ(addMapping("Raw", 1, 7000, false), std::vector<HRESULT>{E_INVALIDARG});
  const auto recorded = platform::firewall::portMappings();
  // Six calls, four of them refused, leave two records.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].name, "Model Network Discovery");
  EXPECT_EQ(recorded[0].protocol, 17);
  EXPECT_EQ(recorded[0].externalPort, 5353);
  EXPECT_EQ(recorded[0].internalPort, 5353);
  EXPECT_EQ(recorded[0].target, "127.0.0.1");
  EXPECT_FALSE(recorded[0].enabled);
  EXPECT_TRUE(recorded[1].enabled);
  EXPECT_TRUE(platform::firewall::authorizedApplications().empty());
}

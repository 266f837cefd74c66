#include "transports/dov3/firewall/Dov3Firewall.h"

#include "export/Common/Data.h"
#include "export/Common/Localize.h"
#include "export/Common/OsVersion.h"
#include "export/Common/QmxSettings.h"
#include "platform/firewall/firewall.h"
#include "platform/modules/modules.h"
#include "transports/dov3/core/Dov3Log.h"

#include <thread>

namespace dov3firewall {

namespace {

constexpr int kWindowsXp = 6;
constexpr BYTE kUdp = 17;
constexpr DWORD kAuthnLevelPacket = 4;

bool isWindowsXp() { return OsVersion::getInstance().getVersionKind() == kWindowsXp; }

// Runs the COM work on a thread of its own and waits for it.
template <class Work>
void onOwnThread(Work work) {
  std::thread thread(work);
  thread.join();
}

// Releases at the end of the scope.
template <class T>
struct Held {
  Held() = default;
  Held(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  T** out() { return &p; }
  void** any() { return reinterpret_cast<void**>(&p); }
  T* p = nullptr;
};

struct Bstr {
  explicit Bstr(const std::string& text) {
    const WideString wide = toWideString(text);
    value = SysAllocStringLen(wide.c_str(), static_cast<UINT>(wide.size()));
  }
  ~Bstr() { SysFreeString(value); }
  BSTR value;
};

// The current profile of the Windows Firewall, or false.
bool currentProfile(Held<INetFwMgr>& manager, Held<INetFwPolicy>& policy, Held<INetFwProfile>& profile) {
  return SUCCEEDED(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr, manager.any())) &&
         SUCCEEDED(manager.p->get_LocalPolicy(policy.out())) && SUCCEEDED(policy.p->get_CurrentProfile(profile.out()));
}

DWORD lowWord(HRESULT hr) { return static_cast<DWORD>(hr) & 0xFFFF; }

USHORT portSetting(const char* value) {
  try {
    DWORD port = 0;
    if (QmxSettings().getLong("Dov3\\Settings\\", value, port, 0) && port <= 0xFFFF) return static_cast<USHORT>(port);
  } catch (...) {
  }
  return 0;
}

}  // namespace

bool isWindowsFirewallInstalled() {
  if (!isWindowsXp()) return false;
  bool installed = false;
  onOwnThread([&] {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(init) && init != RPC_E_CHANGED_MODE) return;
    {
      Held<INetFwMgr> manager;
      Held<INetFwPolicy> policy;
      Held<INetFwProfile> profile;
      installed = currentProfile(manager, policy, profile);
    }
    if (SUCCEEDED(init)) CoUninitialize();
  });
  return installed;
}

DWORD addFirewallApplication(const std::string& path, const std::string& name, bool enabled) {
  if (!isWindowsXp()) return ERROR_NOT_SUPPORTED;
  onOwnThread([&] {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    if (FAILED(init) && init != RPC_E_CHANGED_MODE) return;
    {
      Held<INetFwMgr> manager;
      Held<INetFwPolicy> policy;
      Held<INetFwProfile> profile;
      Held<INetFwAuthorizedApplications> applications;
      Held<INetFwAuthorizedApplication> application;
      // A failure at any step ends the work silently.
      if (currentProfile(manager, policy, profile) &&
          SUCCEEDED(profile.p->get_AuthorizedApplications(applications.out())) &&
          SUCCEEDED(CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_INetFwAuthorizedApplication, application.any()))) {
        Bstr pathText(path), nameText(name);
        if (SUCCEEDED(application.p->put_ProcessImageFileName(pathText.value)) &&
            SUCCEEDED(application.p->put_Name(nameText.value)) &&
            SUCCEEDED(application.p->put_Enabled(enabled ? VARIANT_TRUE : VARIANT_FALSE)))
          applications.p->Add(application.p);
      }
    }
    if (SUCCEEDED(init)) CoUninitialize();
  });
  return 0;
}

DWORD addIcfPortMapping(const std::string& name, BYTE protocol, USHORT port, bool enabled) {
  if (!isWindowsXp()) return ERROR_NOT_SUPPORTED;
  DWORD result = 0;
  onOwnThread([&] {
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, kAuthnLevelPacket, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                         EOAC_NONE, nullptr);
    {
      Held<INetSharingManager> manager;
      Held<INetSharingEveryConnectionCollection> collection;
      Held<IUnknown> enumerator;
      Held<IEnumVARIANT> items;
      if (SUCCEEDED(
              CoCreateInstance(CLSID_NetSharingManager, nullptr, CLSCTX_ALL, IID_INetSharingManager, manager.any())) &&
          SUCCEEDED(manager.p->get_EnumEveryConnection(collection.out())) &&
          SUCCEEDED(collection.p->get__NewEnum(enumerator.out())) &&
          SUCCEEDED(enumerator.p->QueryInterface(IID_IEnumVARIANT, items.any()))) {
        VARIANT item;
        VariantInit(&item);
        ULONG fetched = 0;
        while (items.p->Next(1, &item, &fetched) == S_OK && fetched == 1) {
          Held<INetConnection> connection;
          Held<INetConnectionProps> props;
          DWORD flags = 0;
          NETCON_MEDIATYPE media = 0;
          if (item.vt == VT_UNKNOWN && item.punkVal &&
              SUCCEEDED(item.punkVal->QueryInterface(IID_INetConnection, connection.any())) &&
              SUCCEEDED(manager.p->get_NetConnectionProps(connection.p, props.out())) &&
              SUCCEEDED(props.p->get_Characteristics(&flags)) && SUCCEEDED(props.p->get_MediaType(&media)) &&
              (flags & (NCCF_SHARED | NCCF_FIREWALLED)) && media != NCM_SHAREDACCESSHOST_LAN &&
              media != NCM_SHAREDACCESSHOST_RAS) {
            Held<INetSharingConfiguration> configuration;
            if (SUCCEEDED(
                    manager.p->get_INetSharingConfigurationForINetConnection(connection.p, configuration.out()))) {
              Bstr nameText(name), target("127.0.0.1");
              Held<INetSharingPortMapping> mapping;
              HRESULT hr = configuration.p->AddPortMapping(nameText.value, protocol, port, port, 0, target.value,
                                                           ICSTT_IPADDRESS, mapping.out());
              if (SUCCEEDED(hr) && mapping.p && enabled) hr = mapping.p->Enable();
              // Each connection's outcome replaces the one before.
              result = SUCCEEDED(hr) ? 0 : lowWord(hr);
            }
          }
          VariantClear(&item);
        }
      }
    }
    if (SUCCEEDED(init)) CoUninitialize();
  });
  return result;
}

void setUpFirewall() {
  auto trace = dov3Trace(2, [] { return "TransportInstall()"; });
  trace.log(" setting up firewall options");
  const std::string model = Localize::getInstance()->getDefaultPrinterModelId();
  if (isWindowsFirewallInstalled()) {
    trace.log(" Windows Firewall is installed");
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    const std::string name = model + " Server";
    trace.log(std::string(" adding exception for path=") + path + ", name=" + name);
    addFirewallApplication(path, name, false);
  } else {
    trace.log(" ICF is installed");
    const struct {
      const char* setting;
      const char* suffix;
    } ports[] = {{"HcpPort", " Network Discovery"}, {"HidUdpPort", " Network Scanning"}};
    for (const auto& each : ports) {
      const USHORT port = portSetting(each.setting);
      if (port == 0) {
        if (dov3LogEnabled(8)) dov3Log(8, std::string("Not creating an exception for ") + each.setting);
        continue;
      }
      const std::string name = model + each.suffix;
      trace.log(" adding exception for " + name);
      addIcfPortMapping(name, kUdp, port, false);
    }
  }
  trace.setResult(0);
}

}  // namespace dov3firewall

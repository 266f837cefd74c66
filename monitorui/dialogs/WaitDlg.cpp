#include "monitorui/dialogs/WaitDlg.h"

#include "export/Common/FunctionTrace.h"
#include "monitor/binding/QmxClient.h"
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/resource.h"
#include "service/model/settings/PropertyText.h"

namespace pmui {

namespace {

constexpr const char* kSubnetsKey = "<Name>Subnets</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kResolveKey = "<Name>ResolveAddresses</Name><Type>Long</Type><Access>Writeable</Access>";
constexpr const char* kMethodKey = "<Name>DiscoveryMethod</Name><Type>String</Type><Access>Writeable</Access>";
constexpr const char* kUnicastMethod = "9200UnicastDiscoverer";

FunctionTrace handlerTrace(const char* name) {
  BasicLogger* logger = nullptr;
  try {
    logger = BasicLogger::getInstance();
  } catch (...) {
  }
  return FunctionTrace(logger, &portMonitorUiChannel, std::string("WaitDlg::") + name, 2,
                       isLogEnabled(portMonitorUiChannel, 2));
}

}  // namespace

DiscoveryRequests buildDiscoveryRequests(const std::vector<DiscoverItem>& items, DWORD resolveAddresses) {
  std::string addresses;
  std::string subnets;
  for (const DiscoverItem& item : items) {
    if (item.mask.empty())
      addresses += item.address + ";";
    else
      subnets += item.address + ":" + item.mask + ";";
  }
  DiscoveryRequests requests;
  if (!addresses.empty()) {
    addresses.pop_back();
    setStringPropertyIfWriteable(requests.networkSearch, kAddressKey, addresses);
    setStringPropertyIfWriteable(requests.addresses, kAddressKey, addresses);
    setLongPropertyIfWriteable(requests.addresses, kResolveKey, 0);
    setStringPropertyIfWriteable(requests.addresses, kMethodKey, kUnicastMethod);
  }
  if (!subnets.empty()) {
    subnets.pop_back();
    setStringPropertyIfWriteable(requests.networkSearch, kSubnetsKey, subnets);
    setStringPropertyIfWriteable(requests.subnets, kSubnetsKey, subnets);
    setLongPropertyIfWriteable(requests.subnets, kResolveKey, static_cast<LONG>(resolveAddresses));
    setStringPropertyIfWriteable(requests.subnets, kMethodKey, kUnicastMethod);
  }
  return requests;
}

BEGIN_MESSAGE_MAP(WaitDlg, CDialog)
  ON_WM_PAINT()
  ON_MESSAGE(WM_DISCOVER_PRINTER, OnDiscoverPrinter)
END_MESSAGE_MAP()

WaitDlg::WaitDlg(CWnd* parent) : CDialog(IDD_WAIT, parent) {
  event_ = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (!event_)
    uiLog(1, "WaitDlg::WaitDlg: Error creating wait event lastErr=" + std::to_string(::GetLastError()) + ".");
}

WaitDlg::~WaitDlg() {
  thread_.reset();
  if (event_) ::CloseHandle(event_);
}

void WaitDlg::SetDiscoverItems(const std::vector<DiscoverItem>& items) {
  FunctionTrace scope = handlerTrace("SetDiscoverItems");
  items_ = items;
}

void WaitDlg::OnPaint() {
  CPaintDC dc(this);
  if (!firstPaint_) return;
  firstPaint_ = false;
  // Without its event the window could never learn the end: it closes
  // at once and discovers nothing.
  if (event_)
    PostMessage(WM_DISCOVER_PRINTER);
  else
    EndDialog(IDOK);
}

LRESULT WaitDlg::OnDiscoverPrinter(WPARAM, LPARAM) {
  FunctionTrace scope = handlerTrace("OnDiscoverPrinter");
  if (items_.empty()) {
    EndDialog(IDOK);
    return 0;
  }
  runnable_ = std::make_unique<DialogRunnable<WaitDlg>>(this, &WaitDlg::DiscoverDevicesThreadFunc);
  thread_ = std::make_unique<Thread>(runnable_.get());
  thread_->start();
  const HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  bool quit = false;
  int quitCode = 0;
  while (::MsgWaitForMultipleObjects(1, &event_, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        quit = true;
        quitCode = static_cast<int>(message.wParam);
        continue;
      }
      ::TranslateMessage(&message);
      ::DispatchMessageA(&message);
    }
    ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  }
  uiLog(8, "Wait Event Signalled");
  ::SetCursor(previous);
  // A quit that came meanwhile belongs to the loop outside this window.
  if (quit) ::PostQuitMessage(quitCode);
  EndDialog(IDOK);
  return 0;
}

DWORD WaitDlg::DiscoverDevicesThreadFunc() {
  FunctionTrace scope = handlerTrace("DiscoverDevicesThreadFunc");
  DWORD resolve = 0;
  if (!readIpSetting("ResolveIpAddress", resolve)) resolve = 0;
  const DiscoveryRequests requests = buildDiscoveryRequests(items_, resolve);
  if (QmxClient* client = sharedQmxClient()) {
    if (!requests.addresses.empty()) {
      const DWORD status = client->discovery("IPv4", requests.addresses.c_str());
      if (status != ERROR_SUCCESS) uiLog(8, " IpAddress/HostName Discovery FAILED. rc = " + std::to_string(status));
    }
    if (!requests.subnets.empty()) {
      const DWORD status = client->discovery("IPv4", requests.subnets.c_str());
      if (status != ERROR_SUCCESS) uiLog(8, " Subnet Discovery FAILED. rc = " + std::to_string(status));
    }
    // The devices of the network transport registered here are found by
    // its own search of its networks, which asks the typed addresses and
    // subnets too.
    const DWORD status = discoverRegisteredNetwork(*client, requests.networkSearch);
    if (status != ERROR_SUCCESS && status != ERROR_NOT_FOUND)
      uiLog(8, " Network transport discovery FAILED. rc = " + std::to_string(status));
  }
  ::SetEvent(event_);
  return 0;
}

}  // namespace pmui

// The dialogs of the port monitor user interface driven as a person would,
// on their own (no monitor behind them): the discovery targets, the port
// choice of a multi-port print server, the discovery requests, the
// add-port dialog's checks before anything is sent, and the pictures of
// the dialogs that a monitor fills.
#include "monitorui/core/PortMonitorUi.h"
#include "monitorui/dialogs/AddPortDlg.h"
#include "monitorui/dialogs/ConfigurePortDlg.h"
#include "monitorui/dialogs/DiscoverDevices.h"
#include "monitorui/dialogs/EditDeviceList.h"
#include "monitorui/dialogs/UiShared.h"
#include "monitorui/dialogs/WaitDlg.h"
#include "monitorui/dialogs/resource.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <cstdio>
#include <thread>
#include <vector>

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

namespace {

// Runs the dialog's modal loop on this thread while `drive` acts from
// another; whatever the driving left open is cancelled.
template <class Dialog>
INT_PTR runModal(Dialog& dialog, const std::function<void(UiDriver&)>& drive) {
  const DWORD thread = GetCurrentThreadId();
  std::thread driver([&] {
    UiDriver ui;
    drive(ui);
    for (HWND window : ui.topLevelWindows())
      if (GetWindowThreadProcessId(window, nullptr) == thread && ui.isVisible(window))
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
  });
  const INT_PTR result = dialog.DoModal();
  driver.join();
  return result;
}

std::string answerBox(UiDriver& ui) {
  HWND box = ui.waitForMessageBox();
  if (!box) return "(no message box)";
  const std::string text = ui.messageBoxText(box);
  ui.answerMessageBox(box, IDOK);
  ui.waitUntilGone(box);
  return text;
}

// A click on a row, as a person picks it.
void clickRow(UiDriver& ui, HWND list, int row) {
  RECT box{};
  box.left = 0;  // LVIR_BOUNDS
  SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&box));
  ui.clickAt(list, POINT{box.left + 5, (box.top + box.bottom) / 2});
}

void replaceText(UiDriver& ui, HWND edit, const std::string& text) {
  ui.focusOn(edit);
  SendMessageA(edit, EM_SETSEL, 0, -1);
  ui.pressKey(edit, VK_DELETE);
  if (!text.empty()) ui.type(edit, text);
}

TEST(DiscoverDevicesTest, TargetsAreCheckedAndComeBackInKeyOrder) {
  pmui::DiscoverDevices dialog;
  const INT_PTR result = runModal(dialog, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Discover Devices"));
    EXPECT_EQ(platform::user::testing::galleryPicture(window, "pmui-discover-devices"), std::vector<std::string>{});
    ASSERT_NE(window, nullptr);
    HWND ok = ui.child(window, IDOK);
    HWND add = ui.child(window, IDC_BUTTON_ADD);
    HWND host = ui.child(window, IDC_EDIT_HOST);
    EXPECT_FALSE(ui.isEnabled(ok));
    EXPECT_TRUE(ui.isEnabled(add));
    EXPECT_FALSE(ui.isEnabled(ui.child(window, IDC_IP_SUBNET)));
    const struct {
      const char* typed;
      const char* told;
    } hosts[] = {
        {"printer2", nullptr},
        {"10.0.0.5", nullptr},
        {"Printer2", nullptr},  // letter case makes another target
        {"printer2", "Item Already Added"},
        {"", "Invalid IP Address/Hostname"},
        {"-printer", "Invalid IP Address/Hostname"},
        {"a/b", "Invalid IP Address/Hostname"},
    };
    for (const auto& each : hosts) {
      replaceText(ui, host, each.typed);
      ui.click(add);
      if (each.told) {
        EXPECT_EQ(answerBox(ui), each.told) << each.typed;
      }
    }
    EXPECT_TRUE(ui.isEnabled(ok));
    // Subnets: the first octet not 0, the mask's first two octets 255.
    ui.click(ui.child(window, IDC_RADIO_SUBNET));
    HWND subnet = ui.child(window, IDC_IP_SUBNET);
    HWND mask = ui.child(window, IDC_IP_MASK);
    EXPECT_TRUE(ui.isEnabled(subnet));
    EXPECT_FALSE(ui.isEnabled(host));
    EXPECT_EQ(ui.text(mask), "255.255.255.0");
    const struct {
      const char* subnet;
      const char* mask;
      const char* told;
    } subnets[] = {
        {"10.1.0.0", "255.255.0.0", nullptr},
        {"10.2.0.0", "255.0.0.0", "Invalid Subnet Address or Mask"},
        {".1.2.0", "255.255.255.0", "Invalid Subnet Address or Mask"},  // a blank first field
        {"0.4.0.0", "255.255.0.0", nullptr},  // 0 is below the field's range: 1.4.0.0
        {"10.3.0.0", "255.255.0.255", nullptr},
        {"10.1.0.0", "255.255.255.0", "Item Already Added"},
    };
    for (const auto& each : subnets) {
      replaceText(ui, subnet, each.subnet);
      replaceText(ui, mask, each.mask);
      ui.click(add);
      if (each.told) {
        EXPECT_EQ(answerBox(ui), each.told) << each.subnet << " " << each.mask;
      }
    }
    HWND list = ui.child(window, IDC_LIST_DISCOVERLIST);
    EXPECT_EQ(ui.items(list),
              (std::vector<std::string>{"printer2", "10.0.0.5", "Printer2", "10.1.0.0", "1.4.0.0", "10.3.0.0"}));
    // Removing a row takes its target away.
    clickRow(ui, list, 1);
    ASSERT_TRUE(ui.isEnabled(ui.child(window, IDC_BUTTON_REMOVE)));
    ui.click(ui.child(window, IDC_BUTTON_REMOVE));
    ui.click(ok);
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(result, IDOK);
  std::map<std::string, std::string> targets;
  dialog.GetDiscoverItems(targets);
  EXPECT_EQ(targets, (std::map<std::string, std::string>{{"1.4.0.0", "255.255.0.0"},
                                                         {"10.1.0.0", "255.255.0.0"},
                                                         {"10.3.0.0", "255.255.0.255"},
                                                         {"Printer2", ""},
                                                         {"printer2", ""}}));
}

TEST(DiscoverDevicesTest, RemovingTheLastRowDisablesOk) {
  pmui::DiscoverDevices dialog;
  runModal(dialog, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Discover Devices"));
    ASSERT_NE(window, nullptr);
    ui.type(ui.child(window, IDC_EDIT_HOST), "printer1");
    ui.click(ui.child(window, IDC_BUTTON_ADD));
    EXPECT_TRUE(ui.isEnabled(ui.child(window, IDOK)));
    clickRow(ui, ui.child(window, IDC_LIST_DISCOVERLIST), 0);
    ui.click(ui.child(window, IDC_BUTTON_REMOVE));
    EXPECT_FALSE(ui.isEnabled(ui.child(window, IDOK)));
    EXPECT_FALSE(ui.isEnabled(ui.child(window, IDC_BUTTON_REMOVE)));
    ui.click(ui.child(window, IDCANCEL));
  });
}

TEST(DiscoveryRequestsTest, AddressesAndSubnetsMakeTheirOwnRequests) {
  const struct {
    std::vector<pmui::DiscoverItem> items;
    std::string addresses;
    std::string subnets;
    std::string networkSearch;
  } cases[] = {
      {{{"10.0.0.5", ""}, {"printer1", ""}},
       "<Address>10.0.0.5;printer1</Address><DiscoveryMethod>9200UnicastDiscoverer</DiscoveryMethod>"
       "<ResolveAddresses>0</ResolveAddresses>",
       "",
       "<Address>10.0.0.5;printer1</Address>"},
      {{{"10.0.0.0", "255.255.255.0"}},
       "",
       "<DiscoveryMethod>9200UnicastDiscoverer</DiscoveryMethod><ResolveAddresses>1</ResolveAddresses>"
       "<Subnets>10.0.0.0:255.255.255.0</Subnets>",
       "<Subnets>10.0.0.0:255.255.255.0</Subnets>"},
      {{{"10.1.0.0", "255.255.0.0"}, {"10.0.0.5", ""}},
       "<Address>10.0.0.5</Address><DiscoveryMethod>9200UnicastDiscoverer</DiscoveryMethod>"
       "<ResolveAddresses>0</ResolveAddresses>",
       "<DiscoveryMethod>9200UnicastDiscoverer</DiscoveryMethod><ResolveAddresses>1</ResolveAddresses>"
       "<Subnets>10.1.0.0:255.255.0.0</Subnets>",
       "<Address>10.0.0.5</Address><Subnets>10.1.0.0:255.255.0.0</Subnets>"},
      {{}, "", "", ""},
  };
  for (const auto& each : cases) {
    const pmui::DiscoveryRequests requests = pmui::buildDiscoveryRequests(each.items, 1);
    EXPECT_EQ(requests.addresses, each.addresses);
    EXPECT_EQ(requests.subnets, each.subnets);
    EXPECT_EQ(requests.networkSearch, each.networkSearch);
  }
}

TEST(WaitDlgTest, NothingToDiscoverClosesOnceShown) {
  pmui::WaitDlg dialog;
  dialog.SetDiscoverItems({});
  EXPECT_EQ(runModal(dialog, [](UiDriver&) {}), IDOK);
}

// A print server with two parallel ports and one serial port offers them
// in that order; the choice names the port the monitor knows.
TEST(SelectPortPageTest, TheAdapterPortsAreOfferedByKindAndNumber) {
  const struct {
    BYTE counts[3];
    std::vector<std::string> offered;
    int chosen;
    std::string port;
  } cases[] = {
      {{2, 1, 0}, {"Parallel 1", "Parallel 2", "Serial 1"}, 2, "Com1"},
      {{1, 0, 0}, {"Parallel 1", "", ""}, 0, "Lpt1"},
      {{3, 0, 1}, {"Parallel 1", "Parallel 2", "Parallel 3"}, 1, "Lpt2"},
  };
  for (const auto& each : cases) {
    pmui::SelectPortPage page;
    page.Initialize(each.counts);
    pmui::AddPortSheet sheet("Select Port");
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.AddPage(&page);
    const INT_PTR result = runModal(sheet, [&](UiDriver& ui) {
      HWND window = ui.waitFor(Query::ofText("Select Port"));
      ASSERT_NE(window, nullptr);
      HWND combo = ui.waitFor(Query::ofClass("ComboBox").in(window).withId(IDC_COMBO_PORTS));
      ASSERT_NE(combo, nullptr);
      EXPECT_EQ(ui.items(combo), each.offered);
      EXPECT_EQ(platform::user::testing::galleryPicture(window, "pmui-select-port"), std::vector<std::string>{});
      EXPECT_EQ(ui.selection(combo), 0);
      ui.select(combo, each.chosen);
      ui.click(ui.child(window, IDOK));
      EXPECT_TRUE(ui.waitUntilGone(window));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(page.GetSelectedPort(), each.port);
  }
}

// Without a monitor the add-port dialog still checks what was typed and
// keeps OK for complete input.
// A stored printer's port name as the communication system answers it.
class PortNameAnswer final : public QmxClient {
 public:
  PortNameAnswer(DWORD status, std::string name) : QmxClient("PNQTnone.dll", "", false), status_(status), name_(name) {}
  DWORD getStringPrinter(DWORD, const char* key, char* buffer, DWORD size, DWORD* needed) override {
    if (std::string(key) != pmui::kPortnameKey) return ERROR_NOT_FOUND;
    *needed = static_cast<DWORD>(name_.size() + 1);
    if (status_ != ERROR_SUCCESS) return status_;
    std::snprintf(buffer, size, "%s", name_.c_str());
    return ERROR_SUCCESS;
  }

 private:
  DWORD status_;
  std::string name_;
};

// Deleting a device and importing a list both leave a printer that has a
// port alone; a name of the add-port dialog's full 80 characters does not
// fit the buffers that read it back, and is a port all the same.
TEST(PrinterPortTest, APortNameTooLongForTheBufferStillCountsAsAPort) {
  const struct {
    const char* what;
    DWORD status;
    std::string stored;
    bool hasPort;
    std::string name;
  } cases[] = {
      {"a name", ERROR_SUCCESS, "Office_P1", true, "Office_P1"},
      {"an empty name", ERROR_SUCCESS, "", false, ""},
      {"no name", ERROR_NOT_FOUND, "", false, ""},
      {"a name of 80 characters", ERROR_INSUFFICIENT_BUFFER, std::string(80, 'p'), true, ""},
      {"an unreadable name", ERROR_GEN_FAILURE, "Office_P1", false, ""},
  };
  for (const auto& c : cases) {
    PortNameAnswer client(c.status, c.stored);
    std::string name = "stale";
    EXPECT_EQ(pmui::printerHasPort(client, 7, name), c.hasPort) << c.what;
    EXPECT_EQ(name, c.name) << c.what;
  }
}

TEST(AddPortDlgTest, OkWaitsForANameAndADevice) {
  pmui::uiState().addPortTemplateId = pmui::kAddPortTemplate;
  pmui::AddPortDlg dialog;
  const INT_PTR result = runModal(dialog, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Add Port"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(platform::user::testing::galleryPicture(window, "pmui-add-port"), std::vector<std::string>{});
    HWND ok = ui.child(window, IDOK);
    EXPECT_EQ(ui.focus(window), ui.child(window, IDC_EDIT_PORTNAME));
    EXPECT_EQ(ui.checkState(ui.child(window, IDC_RADIO_SINGLE)), static_cast<UINT>(BST_CHECKED));
    ui.type(ui.child(window, IDC_EDIT_ADDRESS), "10.0.0.5");
    EXPECT_FALSE(ui.isEnabled(ok));
    ui.type(ui.child(window, IDC_EDIT_PORTNAME), "Office");
    EXPECT_TRUE(ui.isEnabled(ok));
    // The list mode needs a row, and the list is empty.
    ui.click(ui.child(window, IDC_RADIO_LIST));
    EXPECT_FALSE(ui.isEnabled(ok));
    EXPECT_FALSE(ui.isEnabled(ui.child(window, IDC_EDIT_ADDRESS)));
    EXPECT_TRUE(ui.isEnabled(ui.child(window, IDC_BUTTON_EDITLIST)));
    ui.click(ui.child(window, IDC_RADIO_SINGLE));
    EXPECT_TRUE(ui.isEnabled(ok));
    // The time-out follows its check boxes.
    HWND keep = ui.child(window, IDC_CHECK_ENABLETEOJ);
    HWND timeout = ui.child(window, IDC_CHECK_TIMEOUT);
    EXPECT_FALSE(ui.isEnabled(timeout));
    ui.click(keep);
    EXPECT_TRUE(ui.isEnabled(timeout));
    ui.click(timeout);
    EXPECT_TRUE(ui.isEnabled(ui.child(window, IDC_EDIT_TIMEOUT)));
    // A time-out of 0 is refused before the monitor is asked.
    ui.click(ok);
    EXPECT_EQ(answerBox(ui), "Invalid Timeout Value");
    EXPECT_EQ(ui.focus(window), ui.child(window, IDC_EDIT_TIMEOUT));
    ui.click(ui.child(window, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(window));
  });
  EXPECT_EQ(result, IDCANCEL);
}

// Without a monitor these dialogs show empty; their pictures still show
// every label of both lines' templates and of the file dialog that names a
// list file.
TEST(PortDialogsGalleryTest, TheDialogsAMonitorFillsShowTheirLabelsWhole) {
  using platform::user::testing::galleryPicture;
  const struct {
    DWORD configureTemplate;
    DWORD addTemplate;
    const char* suffix;
  } lines[] = {{pmui::kConfigurePortTemplate, pmui::kAddPortTemplate, ""},
               {pmui::kConfigurePortTemplate9x, pmui::kAddPortTemplate9x, "-9x"}};
  for (const auto& line : lines) {
    pmui::uiState().configurePortTemplateId = line.configureTemplate;
    pmui::uiState().addPortTemplateId = line.addTemplate;
    pmui::ConfigurePortDlg configure;
    configure.SetPortname(u"USB003");
    runModal(configure, [&](UiDriver& ui) {
      HWND window = ui.waitFor(Query::ofText("USB003 Properties"));
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(galleryPicture(window, std::string("pmui-configure-port") + line.suffix), std::vector<std::string>{});
    });
    if (line.addTemplate == pmui::kAddPortTemplate) continue;  // pictured with its checks above
    pmui::AddPortDlg add;
    runModal(add, [&](UiDriver& ui) {
      HWND window = ui.waitFor(Query::ofText("Add Port"));
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(galleryPicture(window, std::string("pmui-add-port") + line.suffix), std::vector<std::string>{});
    });
  }

  pmui::EditDeviceList editor;
  runModal(editor, [](UiDriver& ui) {
    HWND window = ui.waitFor(Query::ofText("Edit Device List"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(galleryPicture(window, "pmui-edit-device-list"), std::vector<std::string>{});
    ui.click(ui.child(window, IDC_BUTTON_IMPORT));
    HWND prompt = ui.waitFor(Query::ofText("Select Import File"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(galleryPicture(prompt, "pmui-select-import-file"), std::vector<std::string>{});
    ui.click(ui.child(prompt, IDCANCEL));
    EXPECT_TRUE(ui.waitUntilGone(prompt));
  });

  // The wait window's own dialog discovers as soon as it shows: its
  // template is pictured in a plain dialog.
  CDialog wait(IDD_WAIT);
  runModal(wait, [](UiDriver& ui) {
    HWND text = nullptr;
    ASSERT_TRUE(ui.waitUntil([&] {
      for (HWND window : ui.topLevelWindows())
        if (ui.isVisible(window) && (text = ui.child(window, IDC_WAIT_TEXT))) return true;
      return false;
    }));
    EXPECT_EQ(ui.text(text), "Discovery in Progress.\n Please Wait...");
    EXPECT_EQ(galleryPicture(GetParent(text), "pmui-wait"), std::vector<std::string>{});
  });
}

}  // namespace

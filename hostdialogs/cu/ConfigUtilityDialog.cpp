/*
 * Runs the configuration dialog on two record lists, ports_ and subnets_, which setup and setLists
 * fill before the window exists and setLists may replace while it is open. A device row's number
 * is also its index in ports_, and the handlers rely on that. Subnet edits live only in the list
 * box until they are saved. Each handler checks its input first, then passes a copy of the data to
 * the program through call(), because the program may replace the lists or destroy the window
 * before the callback returns.
 */
#include "hostdialogs/cu/ConfigUtilityDialog.h"

#include "hostdialogs/cu/resource.h"

#include <cstdio>
#include <cstring>

namespace {

// Discovery's defaults hold every subnet in one text of 1024 bytes; this
// many entries ("a.b.c.d:m.m.m.m;") always fit.
constexpr int kMaxSubnets = 32;

// Zeroes the whole field first, so no old characters stay behind the new text and the last byte is
// a NUL even when the text is cut to N - 1 characters.
template <std::size_t N>
void copyField(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

}  // namespace

// IDOK and IDCANCEL have no entry here, as the base class leads them to the OnOK and OnCancel
// overrides.
BEGIN_MESSAGE_MAP(ConfigUtilityDialog, CDialog)
  ON_BN_CLICKED(IDC_SET_ADDRESS, OnSetAddress)
  ON_BN_CLICKED(IDC_REFRESH, OnRefresh)
  ON_BN_CLICKED(IDC_ADD_SUBNET, OnAddSubnet)
  ON_BN_CLICKED(IDC_REMOVE_SUBNET, OnRemoveSubnet)
  ON_BN_CLICKED(IDC_SAVE_SUBNETS, OnSaveSubnets)
  ON_BN_CLICKED(IDC_INSTALL, OnInstall)
  ON_NOTIFY(LVN_ITEMCHANGED, IDC_DEVICES, OnDeviceChanged)
END_MESSAGE_MAP()

void ConfigUtilityDialog::setup(HINSTANCE strings, HBITMAP picture, bool install, CUCALLBACK callback) {
  // Must run before Create, since OnInitDialog reads these members. On an open dialog a later call
  // changes the callback and the source of texts, but not the title, picture or install button
  // already set. The handles stay the caller's to free.
  strings_ = strings;
  picture_ = picture;
  install_ = install;
  callback_ = callback;
}

void ConfigUtilityDialog::setLists(const PRINTERPORTINFO* ports, int portCount, const SUBNETINFO* subnets,
                                   int subnetCount) {
  // A null pointer or a count of zero or less becomes the range from nullptr to nullptr, which
  // empties the list.
  ports_.assign(ports && portCount > 0 ? ports : nullptr, ports && portCount > 0 ? ports + portCount : nullptr);
  subnets_.assign(subnets && subnetCount > 0 ? subnets : nullptr,
                  subnets && subnetCount > 0 ? subnets + subnetCount : nullptr);
  // Without a window the records are only stored, and OnInitDialog shows them later.
  if (m_hWnd) {
    fillDevices();
    fillSubnets();
  }
}

std::string ConfigUtilityDialog::text(UINT id) const {
  char buffer[512] = {};
  if (!strings_ || LoadStringA(strings_, id, buffer, sizeof buffer) <= 0) return {};
  return buffer;
}

bool ConfigUtilityDialog::isDottedAddress(const std::string& text) {
  int parts = 0;
  std::size_t at = 0;
  while (parts < 4) {
    std::size_t digits = 0;
    unsigned value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3) {
      value = value * 10 + static_cast<unsigned>(text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    ++parts;
    if (parts < 4) {
      if (at >= text.size() || text[at] != '.') return false;
      ++at;
    }
  }
  // Anything left after the fourth number, even a space, makes the text invalid.
  return at == text.size();
}

BOOL ConfigUtilityDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  devices_.SubclassDlgItem(IDC_DEVICES, this);
  subnetList_.SubclassDlgItem(IDC_SUBNETS, this);
  devices_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  const UINT columns[] = {IDS_COLUMN_PORT, IDS_COLUMN_ADDRESS, IDS_COLUMN_MODEL, IDS_COLUMN_MAC, IDS_COLUMN_STATE};
  const int widths[] = {110, 90, 110, 100, 80};
  // The order of the columns fixes the numbers 0 to 4 that fillDevices writes to.
  for (int i = 0; i < 5; ++i) devices_.InsertColumn(i, text(columns[i]).c_str(), LVCFMT_LEFT, widths[i]);
  const std::string title = text(IDS_TITLE);
  if (!title.empty()) SetWindowText(title.c_str());
  if (picture_) SendDlgItemMessage(IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture_));
  if (CWnd* install = GetDlgItem(IDC_INSTALL)) install->ShowWindow(install_ ? SW_SHOW : SW_HIDE);
  // One less than the field's size leaves room for the NUL, so copyField does not cut what the
  // user types.
  SendDlgItemMessage(IDC_ADDRESS, EM_LIMITTEXT, sizeof(PRINTERPORTINFO::IPAddress) - 1, 0);
  SendDlgItemMessage(IDC_SUBNET, EM_LIMITTEXT, sizeof(SUBNETINFO::Subnet) - 1, 0);
  fillDevices();
  fillSubnets();
  return TRUE;
}

void ConfigUtilityDialog::fillDevices() {
  devices_.DeleteAllItems();
  for (std::size_t i = 0; i < ports_.size(); ++i) {
    const PRINTERPORTINFO& port = ports_[i];
    const int item = devices_.InsertItem(static_cast<int>(i), field(port.PortName).c_str());
    devices_.SetItemText(item, 1, field(port.IPAddress).c_str());
    devices_.SetItemText(item, 2, field(port.Model).c_str());
    devices_.SetItemText(item, 3, field(port.MACAddress).c_str());
    // Installed wins when both flags are set.
    const UINT state = port.Printer_installed    ? IDS_STATE_INSTALLED
                       : port.Printer_configured ? IDS_STATE_CONFIGURED
                                                 : IDS_STATE_UNCONFIGURED;
    devices_.SetItemText(item, 4, text(state).c_str());
  }
}

// Shows subnets_ and drops any edits in the list box that were not saved.
void ConfigUtilityDialog::fillSubnets() {
  subnetList_.ResetContent();
  for (const SUBNETINFO& subnet : subnets_) subnetList_.AddString(field(subnet.Subnet).c_str());
}

// Returns the selected row as an index into ports_, or -1 when there is none, so callers test for
// a negative value before they index.
int ConfigUtilityDialog::selectedDevice() const {
  const int item = devices_.GetNextItem(-1, LVNI_SELECTED);
  return item >= 0 && static_cast<std::size_t>(item) < ports_.size() ? item : -1;
}

void ConfigUtilityDialog::tell(UINT textId, UINT icon) {
  ::MessageBoxA(m_hWnd, text(textId).c_str(), text(IDS_TITLE).c_str(), MB_OK | icon);
}

std::int32_t ConfigUtilityDialog::call(std::int32_t request, void* data, std::int32_t value) {
  // Without a callback the answer is 0, which OnSetAddress reads as CU_ADDRESS_FAILED.
  return callback_ ? callback_(request, data, value) : 0;
}

// The notification also comes for a row that loses its selection. Only a row that gains it puts
// its address in the edit field.
void ConfigUtilityDialog::OnDeviceChanged(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
  if ((change->uNewState & LVIS_SELECTED) && change->iItem >= 0 &&
      static_cast<std::size_t>(change->iItem) < ports_.size())
    SetDlgItemText(IDC_ADDRESS, field(ports_[static_cast<std::size_t>(change->iItem)].IPAddress).c_str());
  *result = 0;
}

void ConfigUtilityDialog::OnSetAddress() {
  const int item = selectedDevice();
  if (item < 0) return tell(IDS_SELECT_DEVICE);
  CString typed;
  GetDlgItemText(IDC_ADDRESS, typed);
  const std::string address = static_cast<LPCSTR>(typed);
  if (!isDottedAddress(address)) return tell(IDS_BAD_ADDRESS);
  // The program gets a copy: its answer may come after it replaced the list.
  PRINTERPORTINFO record = ports_[static_cast<std::size_t>(item)];
  copyField(record.IPAddress, address);
  const std::int32_t result = call(CU_SET_ADDRESS, &record, 0);
  switch (result) {
    case CU_ADDRESS_SET:
      // The device is looked up again by Handle, because a refresh during the callback can have
      // moved it to another row or removed it. The row is written only if the window still exists.
      for (std::size_t i = 0; i < ports_.size(); ++i) {
        if (ports_[i].Handle != record.Handle) continue;
        copyField(ports_[i].IPAddress, address);
        if (m_hWnd) devices_.SetItemText(static_cast<int>(i), 1, address.c_str());
      }
      return;
    case CU_ADDRESS_REFUSED:
      return tell(IDS_ADDRESS_REFUSED);
    case CU_DEVICE_BUSY:
      return tell(IDS_DEVICE_BUSY);
    default:
      return tell(IDS_ADDRESS_FAILED, MB_ICONSTOP);
  }
}

void ConfigUtilityDialog::OnRefresh() { call(CU_REFRESH, nullptr, 0); }

void ConfigUtilityDialog::OnAddSubnet() {
  CString typed;
  GetDlgItemText(IDC_SUBNET, typed);
  const std::string subnet = static_cast<LPCSTR>(typed);
  if (!isDottedAddress(subnet)) return tell(IDS_BAD_ADDRESS);
  if (subnetList_.GetCount() >= kMaxSubnets) return tell(IDS_SUBNETS_FULL);
  if (subnetList_.FindStringExact(-1, subnet.c_str()) < 0) subnetList_.AddString(subnet.c_str());
  SetDlgItemText(IDC_SUBNET, "");
}

void ConfigUtilityDialog::OnRemoveSubnet() {
  const int chosen = subnetList_.GetCurSel();
  if (chosen >= 0) subnetList_.DeleteString(static_cast<UINT>(chosen));
}

// Sends what the list box shows, not subnets_. An empty box goes out as null with count 0, so the
// program also learns that the last subnet was removed. The array lives only for the length of the
// call.
void ConfigUtilityDialog::OnSaveSubnets() {
  std::vector<SUBNETINFO> subnets(static_cast<std::size_t>(subnetList_.GetCount()));
  for (std::size_t i = 0; i < subnets.size(); ++i) {
    CString entry;
    subnetList_.GetText(static_cast<int>(i), entry);
    copyField(subnets[i].Subnet, static_cast<LPCSTR>(entry));
  }
  call(CU_SET_SUBNETS, subnets.empty() ? nullptr : subnets.data(), static_cast<std::int32_t>(subnets.size()));
}

void ConfigUtilityDialog::OnInstall() {
  const int item = selectedDevice();
  if (item < 0) return tell(IDS_SELECT_DEVICE);
  const std::string port = field(ports_[static_cast<std::size_t>(item)].PortName);
  if (port.empty()) return tell(IDS_NO_PORT);
  // The name is copied to a local array, which stays valid if the program replaces the list or
  // ends the dialog during the callback.
  char name[sizeof(PRINTERPORTINFO::PortName)] = {};
  copyField(name, port);
  call(CU_INSTALL_TO_PORT, name, 0);
}

// Enter acts on the field being typed in, never ends the dialog.
void ConfigUtilityDialog::OnOK() {
  const HWND focus = ::GetFocus();
  if (focus == ::GetDlgItem(m_hWnd, IDC_ADDRESS)) OnSetAddress();
  else if (focus == ::GetDlgItem(m_hWnd, IDC_SUBNET)) OnAddSubnet();
}

// Close, Escape and the close box ask the program, which ends the dialog.
void ConfigUtilityDialog::OnCancel() {
  // With a callback the window stays open until the program destroys it. Without one nobody else
  // would, so the dialog does it itself.
  if (callback_) call(CU_CLOSE, nullptr, 0);
  else DestroyWindow();
}

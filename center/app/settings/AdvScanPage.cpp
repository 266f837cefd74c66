/*
 * Moves the scan choices between the caller's record and the controls, and holds the typed
 * resolution within the range the string table offers. OnInitDialog loads the record behind
 * m_pScanSettings, the handlers keep dependent controls in step and message the parent sheet when
 * colour or crop changes, and OnOK reads the controls back. The record is not written before OnOK.
 * The pointer has to be set before the dialog is initialised; while it is null, no values are
 * loaded or stored.
 */
#include "center/app/settings/AdvScanPage.h"

#include "center/app/settings/EditAppDlg.h"
#include "center/app/shell/TaskGuiInterface.h"
#include "ui/util/QzvProduct.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr int kMinimumResolution = 50;
// SelectResolution uses an index in this table as a position in the combo box, so the order has to
// match the strings that FillResolutions adds.
constexpr int kListedResolutions[] = {72, 100, 150, 200, 300, 600, 1200, 2400, 4800, 9600, 19200};
constexpr UINT kFirstResolutionText = 2187, kLastResolutionText = 2200, kFirstMaximumText = 2196;
constexpr int kFaxPrinterDialog = 8;
// Colour (2), grey (1), black and white (0), in the list's order.
constexpr UINT kFirstColourText = 17089;
constexpr int kDefaultTolerancePosition = 5;

// A string that fails to load is left empty, and "~" marks an entry that is not offered.
bool unusable(const CString& text) { return text.IsEmpty() || text == "~"; }

}  // namespace

BEGIN_MESSAGE_MAP(CAdvScanPage, CAdvSettingsPage)
ON_CBN_SELCHANGE(CAdvScanPage::kColourList, OnColourChanged)
ON_BN_CLICKED(CAdvScanPage::kAutoCrop, OnAutoCrop)
ON_BN_CLICKED(CAdvScanPage::kChosenSize, OnChosenSize)
ON_BN_CLICKED(CAdvScanPage::kEditApp, OnEditApp)
ON_BN_CLICKED(CAdvScanPage::kFaxPrinter, OnFaxPrinter)
ON_CONTROL(CBN_KILLFOCUS, CAdvScanPage::kResolution, OnResolutionKillFocus)
END_MESSAGE_MAP()

CAdvScanPage::CAdvScanPage() : CAdvSettingsPage(kTemplate) {}

// Keeps the last string from 2196 to 2200 that is not "~", so a later string overrides an earlier
// one. 9600 stands when all of them are "~".
int CAdvScanPage::MaximumResolution() {
  int maximum = 9600;
  for (UINT id = kFirstMaximumText; id <= kLastResolutionText; ++id) {
    CString text;
    text.LoadString(id);
    if (text != "~") maximum = LeadingNumber(text);
  }
  return maximum;
}

int CAdvScanPage::LeadingNumber(const char* text) {
  long long value = 0;
  for (const char* at = text; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
    // Checked after each digit, so value is at most INT_MAX before the next multiplication, which
    // long long holds easily. "99999999999" gives INT_MAX, "300 dpi" gives 300.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

void CAdvScanPage::DoDataExchange(CDataExchange* exchange) {
  CAdvSettingsPage::DoDataExchange(exchange);
  DDX_Text(exchange, kResolution, m_nResolution);
  // A number outside the range makes UpdateData(TRUE) fail with a message to the user;
  // CheckResolution corrects the field beforehand so that this does not happen.
  DDV_MinMaxInt(exchange, m_nResolution, kMinimumResolution, MaximumResolution());
}

void CAdvScanPage::FillResolutions() {
  CComboBox* list = List(kResolution);
  list->ResetContent();
  for (UINT id = kFirstResolutionText; id <= kLastResolutionText; ++id) {
    CString text;
    text.LoadString(id);
    if (!unusable(text)) list->AddString(text);
  }
}

void CAdvScanPage::SelectResolution(int value) {
  for (int i = 0; i < static_cast<int>(std::size(kListedResolutions)); ++i) {
    if (kListedResolutions[i] == value) {
      List(kResolution)->SetCurSel(i);
      return;
    }
  }
  // A value without a list entry, such as 240, is written as text into the field; 16 characters
  // hold every int with its sign.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetDlgItemText(kResolution, text);
  // A value out of the page's range goes to the list's end now, as leaving
  // the field would take it there, so that taking the values from the
  // controls never fails on a record's or a caller's resolution.
  CheckResolution();
}

void CAdvScanPage::EnableTolerance(bool enable) {
  m_tolerance.EnableWindow(enable ? TRUE : FALSE);
  EnableControl(17009, enable);
  EnableControl(17010, enable);
}

BOOL CAdvScanPage::OnInitDialog() {
  CAdvSettingsPage::OnInitDialog();
  AddToolTips({{kColourList, 43}, {kResolution, 44}, {kAutoCrop, 45}, {kChosenSize, 1216}, {kTolerance, 46},
               {kOcr, 47}, {kExtraOption, 49}, {kEditApp, 50}, {kFaxPrinter, 3889}});
  const int headings[] = {17001, 17006, 17014, 17017};
  for (int i = 0; i < 4; ++i) {
    m_headings[i].SubclassDlgItem(headings[i], this);
    m_headings[i].SetBold();
  }
  m_buttonLabels[0].SubclassDlgItem(17019, this);
  m_buttonLabels[1].SubclassDlgItem(17021, this);
  m_tolerance.SubclassDlgItem(kTolerance, this);
  m_tolerance.SetRange(1, 9);
  m_sizeList.SubclassDlgItem(kSizeList, this);
  FillResolutions();
  CComboBox* colours = List(kColourList);
  for (UINT id = kFirstColourText; id < kFirstColourText + 3; ++id) {
    CString text;
    text.LoadString(id);
    colours->AddString(text);
  }
  if (!m_pScanSettings) return TRUE;
  const AIO_ADV_SCAN_SETTINGS& record = *m_pScanSettings;

  const int intent = record.nColorIntent;
  // The list runs opposite to the intent values: colour (2) is entry 0, black and white (0) is
  // entry 2. An unknown intent shows as colour.
  colours->SetCurSel(intent == AIO_COLOR_BLACK_WHITE ? 2 : intent == AIO_COLOR_GRAYSCALE ? 1 : 0);
  // SetCurSel sends no selection notice, so the starting intent is stored here for OnColourChanged
  // to compare with.
  m_nColorIntent = intent;
  SelectResolution(record.nResolution);
  if (record.bDescreen) UpdateData(TRUE);

  m_sizeList.SetScanSizes();
  if (record.bAutoCrop) {
    Check(kAutoCrop, true);
    Check(kChosenSize, false);
    m_sizeList.EnableWindow(FALSE);
    // One slider step is 32: a tolerance of 128 gives 128 / 32 + 1 = 5. 255 is raised to 256
    // first, because 255 / 32 + 1 would give 8 and miss the top position 9.
    const int tolerance = record.nAutoCropTolerance == 255 ? 256 : record.nAutoCropTolerance;
    m_tolerance.SetPos(tolerance / 32 + 1);
    m_sizeList.SetDefSel();
  } else {
    Check(kChosenSize, true);
    Check(kAutoCrop, false);
    EnableTolerance(false);
    m_sizeList.EnableWindow(TRUE);
    // Without automatic crop the record may hold -1000, which is no slider position, so the middle
    // one is shown.
    m_tolerance.SetPos(kDefaultTolerancePosition);
    m_sizeList.SetCurSelScanSize(record.area);
  }
  QzvProduct product;
  if (product.CompareSetting("IDO_SMBTARGET", CString("\x01"))) {
    CString text;
    if (text.LoadString(3941)) SetDlgItemText(kExtraOption, text);
  }
  Check(kExtraOption, record.bExtraOption != 0);
  Check(kOcr, record.bOcr != 0);
  // The hidden check boxes were set from the record above, so OnOK still has their values to write
  // back.
  if (m_nPageMode == 0)
    for (int id : {kFaxPrinter, 17021, kOcr, kExtraOption, kEditApp, 17019, 17014, 17017}) ShowControl(id, false);
  UpdateData(TRUE);
  return TRUE;
}

void CAdvScanPage::OnColourChanged() {
  const int entry = List(kColourList)->GetCurSel();
  const int intent = entry == 1 ? AIO_COLOR_GRAYSCALE : entry == 2 ? AIO_COLOR_BLACK_WHITE : AIO_COLOR_COLOR;
  // Picking the current entry again must not send the sheet another change message.
  if (intent == m_nColorIntent) return;
  m_nColorIntent = intent;
  if (CWnd* sheet = GetParent()) sheet->SendMessage(kColourIntentChanged, static_cast<WPARAM>(intent), 0);
}

void CAdvScanPage::OnAutoCrop() {
  Check(kAutoCrop, true);
  Check(kChosenSize, false);
  EnableTolerance(true);
  m_sizeList.EnableWindow(FALSE);
  m_sizeList.SetDefSel();
  if (CWnd* sheet = GetParent()) sheet->SendMessage(kCropChanged, 1, 0);
}

void CAdvScanPage::OnChosenSize() {
  Check(kChosenSize, true);
  Check(kAutoCrop, false);
  // Going back to automatic crop therefore starts from position 5, a tolerance of 128, and not
  // from the earlier slider position.
  m_tolerance.SetPos(kDefaultTolerancePosition);
  EnableTolerance(false);
  m_sizeList.EnableWindow(TRUE);
  if (CWnd* sheet = GetParent()) sheet->SendMessage(kCropChanged, 0, 0);
}

void CAdvScanPage::OnEditApp() {
  CEditAppDlg editor;
  editor.m_pParentWnd = this;
  editor.DoModal();
  m_bAppListChanged = editor.m_bListChanged;
}

void CAdvScanPage::OnFaxPrinter() {
  CTaskGuiInterface bridge;
  bridge.DisplayTaskDlg(kFaxPrinterDialog, 0, nullptr, nullptr);
}

void CAdvScanPage::CheckResolution() {
  CString text;
  GetDlgItemText(kResolution, text);
  const char* chars = text.GetString();
  // Text after the leading digits is cut off: "300 dpi" becomes "300". Text that starts with no
  // digit is left alone here and counts as 0 below.
  const size_t digits = std::strspn(chars, "1234567890");
  if (digits > 0 && digits < std::strlen(chars)) {
    const CString leading(chars, static_cast<int>(digits));
    SetDlgItemText(kResolution, leading);
    text = leading;
  }
  // A run of digits past the largest number still means "too high".
  const int value = LeadingNumber(text.GetString());
  // Below 50 the first entry is taken, at or above the maximum the last one; a value in between
  // stays as typed.
  CComboBox* list = List(kResolution);
  if (value < kMinimumResolution)
    list->SetCurSel(0);
  else if (value >= MaximumResolution())
    list->SetCurSel(list->GetCount() - 1);
}

BOOL CAdvScanPage::OnKillActive() {
  // Comes before the base class's handling, so that the base class meets a field already brought
  // into range.
  CheckResolution();
  return CAdvSettingsPage::OnKillActive();
}

void CAdvScanPage::OnOK() {
  if (!m_pScanSettings) return;
  AIO_ADV_SCAN_SETTINGS& record = *m_pScanSettings;
  CString text;
  GetDlgItemText(kResolution, text);
  center::settings::setScanResolution(record, LeadingNumber(text.GetString()));
  record.nColorIntent = m_nColorIntent;
  record.bAppListChanged = m_bAppListChanged;
  record.bOcr = IsChecked(kOcr) ? 1 : 0;
  record.bExtraOption = IsChecked(kExtraOption) ? 1 : 0;
  const bool autoCrop = IsChecked(kAutoCrop);
  // Reverses the mapping of OnInitDialog: position 5 gives 128, position 1 gives 0, and position 9
  // gives 256, which the call below caps at 255.
  const int tolerance = m_tolerance.GetPos() * 32 - 32;
  center::settings::setScanCrop(record, autoCrop, tolerance >= 255 ? 255 : tolerance,
                                autoCrop ? center::settings::kAutomaticArea : m_sizeList.GetCurSelScanArea());
}

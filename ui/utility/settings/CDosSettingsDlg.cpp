/*
 * Edits a printer's settings for DOS printing, kept as texts under the PrinterDriverData key of
 * that printer. Opening the dialog creates the key or its missing values with defaults, reads them
 * into the m_s fields and selects the matching rows of the two lists. The fixed tables link the
 * parts: a list row is a table row, and the table row holds the numbers stored. Nothing the user
 * changes reaches the registry before OnSave, which reads the controls rather than the fields.
 * Each use of m_Registry selects the printer first and closes the key afterwards.
 */
#include "ui/utility/settings/CDosSettingsDlg.h"

#include "ui/util/CRegistryException.h"
#include "ui/util/UtilityExports.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Each row holds the string to show, the typeface number and the pitch. Numbers 4101 and 3 both
// occur twice, so only number and pitch together identify a row. The first row is also the choice
// when nothing matches.
constexpr DosTypeface kTypefaces[] = {
    {6169, 4101, 0}, {6170, 3, 1000}, {6171, 3, 1667}, {6173, 4101, 2000}, {6172, 6, 1200}};

// The order here is the order in the list box, which OnSave relies on when it turns the selected
// row into a number.
constexpr DosCharacterSet kCharacterSets[] = {
    {6174, 341}, {6175, 373}, {6176, 39},  {6177, 9},   {6179, 19},  {6178, 21},  {6180, 405}, {6181, 53},  {6182, 277},
    {6183, 37},  {6184, 38},  {6185, 4},   {6186, 83},  {6188, 147}, {6189, 14},  {6190, 115}, {6187, 11},  {6192, 36},
    {6191, 85},  {6193, 661}, {6194, 565}, {6195, 78},  {6196, 785}, {6197, 881}, {6202, 276}, {6198, 308}, {6199, 174},
    {6200, 597}, {6201, 533}, {6203, 114}, {6204, 338}, {6205, 334}, {6206, 434}, {6207, 466}, {6208, 263}, {6209, 327},
    {6210, 359}, {6211, 398}, {6212, 455}, {6213, 8},   {6214, 264}, {6215, 488}, {6216, 232}, {6217, 342}, {6219, 817},
    {6218, 849}, {6221, 464}, {6222, 432}, {6223, 437}, {6225, 302}, {6226, 206}, {6224, 757}};
static_assert(std::size(kCharacterSets) == 52);

constexpr const char* kDriverData = "PrinterDriverData";
constexpr DWORD kHelpTopic = 224;

CString Decimal(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// A text that does not begin with a number gives 0, which then simply finds no match or leaves a
// box unchecked.
int Number(const CString& text) { return std::atoi(static_cast<LPCSTR>(text)); }

}  // namespace

std::span<const DosTypeface> DosTypefaces() { return kTypefaces; }

std::span<const DosCharacterSet> DosCharacterSets() { return kCharacterSets; }

// The locale id is compared as exact text, including the case of its letters: "00000409" gives
// 341, "00000419" gives 114, and null or an unlisted id gives 437. A number returned here must
// also be in kCharacterSets, or the dialog would show the first row instead.
int DefaultDosCharacterSet(const char* localeId) {
  const std::string_view id = localeId ? localeId : "";
  for (std::string_view each : {"00000409", "00000404", "00001004", "00000804", "00000C04"})
    if (id == each) return 341;
  if (id == "00000419") return 114;
  for (std::string_view each : {"00000405", "0000040E", "00000415"})
    if (id == each) return 565;
  return 437;
}

CDosSettingsDlg::CDosSettingsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

CDosSettingsDlg::~CDosSettingsDlg() = default;

void CDosSettingsDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, 6077, m_TypefaceLabel);
  DDX_Control(pDX, 6079, m_Frame);
  DDX_Control(pDX, 6099, m_DosSwitch);
  DDX_Control(pDX, 6075, m_TypefaceList);
  DDX_Control(pDX, 6074, m_CharacterSetList);
  DDX_Control(pDX, 6076, m_CharacterSetLabel);
  DDX_Control(pDX, 6078, m_SaveButton);
  DDX_Control(pDX, 6003, m_HelpButton);
  DDX_Control(pDX, 6000, m_DefaultsButton);
  DDX_Control(pDX, 6002, m_CancelButton);
  DDX_Control(pDX, 6052, m_CarriageReturnBox);
}

// Enter acts as Space, so it works the control with the focus instead of the dialog's default
// button.
BOOL CDosSettingsDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->wParam == VK_RETURN) pMsg->wParam = VK_SPACE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CDosSettingsDlg::SelectPrinter() {
  CXKUTabDlg* window = g_pXKUTabDlg;
  m_Registry.SetFriendlyName(PrinterKeyName(window ? window->m_sPrinterName : CString()));
}

// Opens the key for writing and makes it when it is absent. TRUE means it was just made and holds
// no values yet, which tells LoadValues to write the defaults.
BOOL CDosSettingsDlg::OpenDriverData() {
  SelectPrinter();
  DWORD disposition = 0;
  m_Registry.Create(disposition, nullptr, kDriverData, 0, KEY_READ | KEY_WRITE, nullptr);
  return disposition == REG_CREATED_NEW_KEY;
}

// The text and its end: a fixed 25 bytes would read past a shorter text.
void CDosSettingsDlg::WriteText(LPCSTR name, const CString& value) {
  m_Registry.Write(name, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(value)),
                   static_cast<DWORD>(value.GetLength() + 1), REG_SZ);
}

// Read with read access: reading makes no key, and a user who may not write
// the machine's settings sees them, not defaults of a fresh copy of his.
CString CDosSettingsDlg::ReadOrRepair(LPCSTR name, const CString& fallback) {
  char text[64] = {};
  bool found = false;
  SelectPrinter();
  if (m_Registry.Open(nullptr, kDriverData, 0, KEY_READ)) {
    // One byte less than the buffer is offered, so the last byte stays zero and the text is ended
    // even if the stored value is not.
    DWORD size = sizeof text - 1;
    DWORD type = 0;
    try {
      m_Registry.Read(reinterpret_cast<BYTE*>(text), &size, &type, name);
      found = true;
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  m_Registry.Close();
  if (found) return CString(text, static_cast<int>(strnlen(text, sizeof text - 1)));
  // The repair is best effort: when the value cannot be written, the caller still gets the
  // fallback.
  try {
    OpenDriverData();
    WriteText(name, fallback);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  m_Registry.Close();
  return fallback;
}

void CDosSettingsDlg::LoadValues() {
  const CString charSet = Decimal(DefaultDosCharacterSet(m_szLocaleId));
  SelectPrinter();
  const bool exists = m_Registry.Open(nullptr, kDriverData, 0, KEY_READ) != FALSE;
  m_Registry.Close();
  // A printer without the key gets it with the defaults; a key that can be
  // neither read nor made is thrown.
  if (!exists && OpenDriverData()) {
    const std::pair<LPCSTR, CString> defaults[] = {
        {"CharSet", charSet}, {"TypeFace", "3"}, {"Pitch", "1000"}, {"CarriageDef", "0"}};
    for (const auto& [name, value] : defaults) {
      // Each default has its own try, so one failed write does not keep the others from being
      // stored.
      try {
        WriteText(name, value);
      } catch (CRegistryException* error) {
        error->Delete();
      }
    }
  }
  m_Registry.Close();
  m_sPitch = ReadOrRepair("Pitch", "1000");
  m_sCharSet = ReadOrRepair("CharSet", charSet);
  m_sTypeFace = ReadOrRepair("TypeFace", "3");
  m_sCarriageDef = ReadOrRepair("CarriageDef", "0");
  // DisableDOS is not among the defaults above; for a new key this call is what first stores it,
  // as "0".
  const CString disable = ReadOrRepair("DisableDOS", "0");
  // The stored value is the reverse of the switch. Only a text starting with "1" turns DOS
  // printing off; "0", an empty text or anything else leaves it on.
  m_bEnableDos = !disable.IsEmpty() && disable[0] == '1' ? 0 : 1;
}

BOOL CDosSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The locale id must be known before LoadValues, which derives the default character set from
  // it.
  m_nLanguage = Get32CountryLanguage(m_szLocaleId, m_szLanguageName);
  CString text;
  text.LoadString(6146);
  SetWindowText(text);
  const std::pair<CWnd*, UINT> texts[] = {
      {&m_TypefaceLabel, 6092},     {&m_Frame, 6090},      {&m_DosSwitch, 6323},
      {&m_CharacterSetLabel, 6093}, {&m_SaveButton, 68},   {&m_HelpButton, 6094},
      {&m_DefaultsButton, 6089},    {&m_CancelButton, 61}, {&m_CarriageReturnBox, 6091}};
  for (const auto& [control, id] : texts) {
    text.LoadString(id);
    control->SetWindowText(text);
  }
  // A key that cannot be made or read leaves the defaults on show.
  try {
    LoadValues();
  } catch (CRegistryException* error) {
    error->Delete();
    // The exception may have left LoadValues between opening and closing the key.
    m_Registry.Close();
    m_sPitch = "1000";
    m_sTypeFace = "3";
    m_sCharSet = Decimal(DefaultDosCharacterSet(m_szLocaleId));
    m_sCarriageDef = "0";
    m_bEnableDos = 1;
  }
  for (const DosTypeface& row : kTypefaces) {
    text.LoadString(row.text);
    m_TypefaceList.AddString(text);
  }
  // Rows can only be selected once the list is filled, hence the selection after the loop.
  SelectTypeface(Number(m_sTypeFace), Number(m_sPitch));
  for (const DosCharacterSet& row : kCharacterSets) {
    text.LoadString(row.text);
    m_CharacterSetList.AddString(text);
  }
  SelectCharacterSet(Number(m_sCharSet));
  m_CarriageReturnBox.SetCheck(Number(m_sCarriageDef));
  m_DosSwitch.SetCheck(m_bEnableDos);
  // Setting the check by code sends no click, so the dependent controls are brought into line
  // here.
  OnDosSwitch();
  return TRUE;
}

// Typeface 3 with pitch 1667 selects row 2; a pair missing from the table, such as 3 with 1200,
// selects row 0.
void CDosSettingsDlg::SelectTypeface(int typeface, int pitch) {
  int selected = 0;
  for (int row = 0; row < static_cast<int>(std::size(kTypefaces)); ++row)
    if (kTypefaces[row].typeface == typeface && kTypefaces[row].pitch == pitch) selected = row;
  m_TypefaceList.SetCurSel(selected);
}

void CDosSettingsDlg::SelectCharacterSet(int number) {
  int selected = 0;
  for (int row = 0; row < static_cast<int>(std::size(kCharacterSets)); ++row)
    if (kCharacterSets[row].number == number) selected = row;
  m_CharacterSetList.SetCurSel(selected);
}

BOOL CDosSettingsDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case 6002:
      EndDialog(0);
      return TRUE;
    case 6000:
      OnDefaults();
      return TRUE;
    case 6078:
      OnSave();
      return TRUE;
    case 6003:
      AfxGetApp()->WinHelp(kHelpTopic, HELP_CONTEXT);
      return TRUE;
    case 6099:
      OnDosSwitch();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// Only the style bit changes: the controls look and act disabled while
// DOS printing is off, and their values are still saved.
void CDosSettingsDlg::OnDosSwitch() {
  const bool on = m_DosSwitch.GetCheck() == BST_CHECKED;
  // The switch itself and the save, help and cancel buttons are left out, so turning DOS printing
  // off can still be saved or undone. Changing the style bit does not repaint a control, which is
  // why the dialog is invalidated afterwards.
  for (int id : {6075, 6074, 6052, 6000, 6076, 6077})
    if (CWnd* control = GetDlgItem(id)) control->ModifyStyle(on ? WS_DISABLED : 0, on ? 0 : WS_DISABLED);
  Invalidate(TRUE);
}

// Resets the choices on show only: the registry keeps its values until the user saves, and the DOS
// switch stays as it is.
void CDosSettingsDlg::OnDefaults() {
  const int charSet = DefaultDosCharacterSet(m_szLocaleId);
  m_sCharSet = Decimal(charSet);
  SelectCharacterSet(charSet);
  m_sPitch = "1000";
  m_sTypeFace = "3";
  SelectTypeface(3, 1000);
  m_CarriageReturnBox.SetCheck(BST_UNCHECKED);
}

void CDosSettingsDlg::OnSave() {
  int typeface = m_TypefaceList.GetCurSel();
  int charSet = m_CharacterSetList.GetCurSel();
  // A list without a selection answers a negative row, which must not index the table; the first
  // row is saved instead.
  if (typeface < 0 || typeface >= static_cast<int>(std::size(kTypefaces))) typeface = 0;
  if (charSet < 0 || charSet >= static_cast<int>(std::size(kCharacterSets))) charSet = 0;
  // A key that cannot be written is told, and the dialog stays open with
  // the choice, so that nothing looks saved that was not.
  try {
    OpenDriverData();
    WriteText("Pitch", Decimal(kTypefaces[typeface].pitch));
    WriteText("TypeFace", Decimal(kTypefaces[typeface].typeface));
    WriteText("CharSet", Decimal(kCharacterSets[charSet].number));
    WriteText("CarriageDef", Decimal(m_CarriageReturnBox.GetCheck() == BST_CHECKED ? 1 : 0));
    // Stored reversed, as LoadValues reads it: a checked switch writes "0".
    WriteText("DisableDOS", m_DosSwitch.GetCheck() == BST_CHECKED ? "0" : "1");
  } catch (CRegistryException* error) {
    // The number is copied first because Delete frees the exception that holds it.
    const DWORD number = static_cast<DWORD>(error->m_lError);
    error->Delete();
    m_Registry.Close();
    utility::TellNotStored(*this, number);
    return;
  }
  m_Registry.Close();
  EndDialog(0);
}

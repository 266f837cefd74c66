// The printing preferences library's double.
#include "driver/testing/DevmodeFixture.h"
#include "driver/testing/PreferencesDouble.h"
#include "driver/ui/Preferences.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using driver::TZDEVMODE;
using driver::testing::PreferencesRecord;

// The one record behind the exports. Its counters run on from call to call, while the other values
// are those of the latest start; when PPStart gets no port or ink record, the earlier values stay.
// There is no lock here.
PreferencesRecord record;

struct Named {
  int id;
  const char* text;
};
constexpr Named kTexts[] = {
    {37, "&Printing Preferences"}, {35, "&Preferences..."}, {143, "&Help"}, {38, "Change the settings"},
    {36, "Current settings"},      {3, "Quality"},          {27, "Paper"},  {28, "Layout"},
    {34, "Summary"},               {4, "Print quality"},    {26, "Collate"}, {6, "Media"},
    {7, "Paper size"},             {19, "Orientation"},     {8, "Layout"},  {9, "Two-sided"},
    {196, "Other"},                {30, "Off"},             {29, "On"},     {108, "Plain Paper"},
    {492, "Automatic"},            {21, "Portrait"},        {20, "Landscape"}, {320, "Normal"},
    {505, "Borderless"},           {116, "Letter"},         {117, "A4"},    {98, "Sheet Feeder"},
    {442, "Manual Feed"},          {457, "Upper Tray"},     {458, "Lower Tray"}, {459, "Both Trays"},
};

// Looks an id up in the table after mapping 11 to 516. Since 516 is not in the table, id 11 gives
// "Text 516". A string of one zero character, distinct from an empty one, marks an id without
// text, which `has` tests for.
std::string textOf(int id) {
  if (id == 11) id = 516;
  for (const Named& named : kTexts)
    if (named.id == id) return named.text;
  if (id >= 1000 || id < 0) return std::string(1, '\0');
  return "Text " + std::to_string(id);
}

bool has(int id) { return textOf(id) != std::string(1, '\0'); }

std::string withoutAmpersands(const std::string& text) {
  std::string result;
  for (char c : text)
    if (c != '&') result.push_back(c);
  return result;
}

// Finds the module from the address of this very function, so the dialog template is loaded from
// this library and not from the program that loaded it. The reference count is unchanged, so the
// handle must not be freed.
HMODULE thisModule() {
  HMODULE found = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCSTR>(&thisModule), &found);
  return found;
}

// The record's pointer arrives with WM_INITDIALOG and is kept in the window's DWLP_USER slot for
// later messages; before that it is null. The record is written only on OK, so Cancel leaves it as
// it was.
INT_PTR dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* tz = reinterpret_cast<TZDEVMODE*>(GetWindowLongPtrA(window, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      tz = reinterpret_cast<TZDEVMODE*>(lParam);
      SetWindowLongPtrA(window, DWLP_USER, lParam);
      char number[16];
      std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(tz->dmCopies));
      SetDlgItemTextA(window, driver::testing::kCopiesField, number);
      std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(tz->dmPaperSize));
      SetDlgItemTextA(window, driver::testing::kPaperField, number);
      CheckDlgButton(window, driver::testing::kLandscapeBox, tz->dmOrientation == 2 ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK && tz) {
        char number[16] = {};
        GetDlgItemTextA(window, driver::testing::kCopiesField, number, sizeof number);
        // Text that does not start with a number reads as 0, and the value goes into the record
        // without a range check.
        tz->dmCopies = static_cast<DWORD>(std::strtoul(number, nullptr, 10));
        GetDlgItemTextA(window, driver::testing::kPaperField, number, sizeof number);
        tz->dmPaperSize = static_cast<DWORD>(std::strtoul(number, nullptr, 10));
        tz->dmOrientation = IsDlgButtonChecked(window, driver::testing::kLandscapeBox) == BST_CHECKED ? 2 : 1;
        EndDialog(window, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

extern "C" void PPInit() { ++record.users; }

extern "C" void PPTerminate() { --record.users; }

// Notes what the host handed over before the dialog opens, then blocks until it closes. The host,
// port and ink pointers may be null, but `tz` is always read and must be valid.
extern "C" void PPStart(TZDEVMODE* tz, driver::ui::PPHOSTINFO* host, driver::ui::PORTINFO* port,
                        driver::ui::INKINFO* ink) {
  ++record.starts;
  record.bidi = host ? host->dwBidi : 0;
  if (port) {
    record.portType = port->iPortType;
    record.bidiLevel = port->iBidiLevel;
    std::memcpy(record.serial, port->SerialNumber, sizeof record.serial);
  }
  if (ink) {
    record.cartridge1 = ink->iLogCartID1;
    record.cartridge2 = ink->iLogCartID2;
  }
  std::memcpy(record.friendlyName, tz->dmPrinterFriendlyName, sizeof record.friendlyName);
  record.copiesSeen = tz->dmCopies;
  const INT_PTR answer = DialogBoxParamA(thisModule(), MAKEINTRESOURCEA(driver::testing::kPreferencesDialog), nullptr,
                                         dialogProc, reinterpret_cast<LPARAM>(tz));
  // An answer other than IDOK gives 3: Cancel does, and so does a dialog that could not be
  // created.
  tz->dmReturnState = answer == IDOK ? 1 : 3;
}

extern "C" void PPDefaultGenDevMode(TZDEVMODE* tz) { driver::testing::TestPreferenceDefaults(tz); }

// The size leaves out the closing zero: id 35, "&Preferences...", gives 14, and PPLoadString then
// writes 15 bytes.
extern "C" int PPGetStringSize(int id, TZDEVMODE* /*tz*/) {
  if (!has(id)) return -1;
  return static_cast<int>(withoutAmpersands(textOf(id)).size());
}

// Returns 0 whether or not it wrote a string, so a caller learns from PPGetStringSize if there is
// one. The buffer's size is not passed in; it must hold that size plus one.
extern "C" int PPLoadString(char* buffer, int id, TZDEVMODE* /*tz*/) {
  if (!buffer || !has(id)) return 0;
  const std::string text = withoutAmpersands(textOf(id));
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 0;
}

extern "C" PreferencesRecord* PPDoubleRecord() { return &record; }

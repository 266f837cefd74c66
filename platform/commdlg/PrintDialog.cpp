// PrintDlgA: the print dialog of the layer, reduced to the choice of a
// printer among the spooler's.
#include "platform/commdlg/DialogError.h"
#include "platform/commdlg/commdlg.h"
#include "platform/kernel/kernel.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"

#include <cstring>
#include <string>
#include <vector>

namespace platform::commdlg {

namespace {

// Answers a print dialog call in three stages: copy the spooler's printers into a list, settle on
// one index in it, then build the caller's global memory blocks from that entry. The index comes
// either straight from the default printer or from a modal dialog whose procedure writes it into a
// state object on the caller's stack. Combo box positions and list positions must stay the same,
// since the index passes between them unconverted. The error slot is cleared first, so a cancel
// leaves it at 0.
struct PrinterEntry {
  std::string name;
  std::string driver;
  std::string port;
};

// Asks twice: the first call, with no buffer, only yields the size needed. No printers, or a
// failing second call, gives an empty list. The texts are copied out because the record's pointers
// lead into the local buffer.
std::vector<PrinterEntry> installedPrinters() {
  std::vector<PrinterEntry> printers;
  DWORD needed = 0;
  DWORD count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  if (needed == 0) return printers;
  std::vector<BYTE> buffer(needed);
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) return printers;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i)
    printers.push_back({info[i].pPrinterName ? info[i].pPrinterName : "",
                        info[i].pDriverName ? info[i].pDriverName : "", info[i].pPortName ? info[i].pPortName : ""});
  return printers;
}

std::string defaultPrinter() {
  char name[MAX_PATH] = {};
  DWORD size = sizeof name;
  return GetDefaultPrinterA(name, &size) ? std::string(name) : std::string();
}

// DEVNAMES and its three texts in one movable block.
HGLOBAL devNamesOf(const PrinterEntry& printer, bool isDefault) {
  // The texts follow the header as driver, device, port, each with its NUL, which is what the 3 in
  // the size counts. With an 8-byte header, "Office Driver", "Hall Printer" and "USB001" land at
  // offsets 8, 22 and 35, and the block takes 42 bytes.
  const std::size_t header = sizeof(DEVNAMES);
  const std::size_t size = header + printer.driver.size() + printer.name.size() + printer.port.size() + 3;
  HGLOBAL block = GlobalAlloc(GHND, size);
  auto* names = block ? static_cast<DEVNAMES*>(GlobalLock(block)) : nullptr;
  if (!names) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  char* texts = reinterpret_cast<char*>(names);
  std::size_t at = header;
  // Copies one text with its NUL, moves the write position past it and returns where it began,
  // counted from the start of the block.
  const auto put = [&](const std::string& text) {
    const WORD offset = static_cast<WORD>(at);
    std::memcpy(texts + at, text.c_str(), text.size() + 1);
    at += text.size() + 1;
    return offset;
  };
  names->wDriverOffset = put(printer.driver);
  names->wDeviceOffset = put(printer.name);
  names->wOutputOffset = put(printer.port);
  names->wDefault = isDefault ? 1 : 0;
  GlobalUnlock(block);
  return block;
}

// The printer's settings as its driver gives them; null when it gives none.
HGLOBAL devModeOf(const PrinterEntry& printer) {
  // The spooler calls take a writable char pointer, so they get a copy of the name.
  std::string name = printer.name;
  HANDLE handle = nullptr;
  if (!OpenPrinterA(name.data(), &handle, nullptr)) return nullptr;
  HGLOBAL block = nullptr;
  // Mode 0 only asks for the size, which covers the driver's private data after the public
  // structure; sizeof(DEVMODEA) could be too small.
  const LONG size = DocumentPropertiesA(nullptr, handle, name.data(), nullptr, nullptr, 0);
  if (size > 0 && (block = GlobalAlloc(GHND, static_cast<SIZE_T>(size)))) {
    auto* devmode = static_cast<DEVMODEA*>(GlobalLock(block));
    const LONG done = devmode ? DocumentPropertiesA(nullptr, handle, name.data(), devmode, nullptr, DM_OUT_BUFFER) : -1;
    GlobalUnlock(block);
    // A block that could not be locked or filled is freed here, so the caller sees either complete
    // settings or null.
    if (done < 0) {
      GlobalFree(block);
      block = nullptr;
    }
  }
  ClosePrinter(handle);
  return block;
}

// Lives on PrintDlgA's stack, which is long enough because the dialog is modal. `chosen` stays -1
// until OK stores a selection.
struct DialogState {
  std::vector<PrinterEntry> printers;
  int chosen = -1;
  int initial = 0;
};

// The state arrives as lParam of WM_INITDIALOG and is kept as a window property for later
// messages. Messages sent before that find a null state, so only the WM_COMMAND branch for OK
// relies on it.
INT_PTR CALLBACK printProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr char kState[] = "PNQT.PrintDialog";
  auto* state = static_cast<DialogState*>(GetPropA(dialog, kState));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<DialogState*>(lParam);
      SetPropA(dialog, kState, state);
      HWND list = GetDlgItem(dialog, cmb4);
      for (const PrinterEntry& printer : state->printers)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer.name.c_str()));
      SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(state->initial), 0);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        // Read before EndDialog, while the combo box still exists. With nothing selected this is
        // CB_ERR (-1), which PrintDlgA turns down by its range check.
        state->chosen = static_cast<int>(SendDlgItemMessageA(dialog, cmb4, CB_GETCURSEL, 0, 0));
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    // A window's properties have to be removed before it is gone.
    case WM_DESTROY:
      RemovePropA(dialog, kState);
      return FALSE;
    default:
      return FALSE;
  }
}

platform::user::DialogTemplate printTemplate() {
  using platform::user::dialogItem;
  platform::user::DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  form.cx = 236;
  form.cy = 62;
  form.title = "Print";
  // The combo box has no CBS_SORT, so its entries keep the order they were added in. Sorting it
  // would make the selected index name the wrong printer.
  form.items = {
      dialogItem("STATIC", "&Name:", -1, SS_LEFT, 8, 10, 30, 9),
      dialogItem("COMBOBOX", "", cmb4, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 40, 8, 188, 80),
      dialogItem("BUTTON", "OK", IDOK, WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 128, 40, 48, 14),
      dialogItem("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 180, 40, 48, 14),
  };
  return form;
}

}  // namespace

}  // namespace platform::commdlg

BOOL PrintDlgA(LPPRINTDLGA record) {
  using namespace platform::commdlg;
  DWORD& error = lastDialogError();
  error = 0;
  if (!record || record->lStructSize != sizeof(PRINTDLGA)) {
    error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  DialogState state;
  state.printers = installedPrinters();
  const std::string byDefault = defaultPrinter();
  // Stays -1 when no name matches the default one; both paths below test for that.
  int defaultIndex = -1;
  for (std::size_t i = 0; i < state.printers.size(); ++i)
    if (state.printers[i].name == byDefault) defaultIndex = static_cast<int>(i);
  if (record->Flags & PD_RETURNDEFAULT) {
    if (record->hDevMode || record->hDevNames) {
      error = PDERR_RETDEFFAILURE;
      return FALSE;
    }
    if (defaultIndex < 0) {
      error = PDERR_NODEFAULTPRN;
      return FALSE;
    }
    state.chosen = defaultIndex;
  } else {
    // Checked only on the dialog path: with PD_RETURNDEFAULT an empty spooler answers
    // PDERR_NODEFAULTPRN instead.
    if (state.printers.empty()) {
      error = PDERR_NODEVICES;
      return FALSE;
    }
    // Without a default printer the first entry is preselected.
    state.initial = defaultIndex < 0 ? 0 : defaultIndex;
    const auto bytes = platform::user::encodeDialogTemplate(printTemplate());
    const INT_PTR result =
        DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), record->hwndOwner,
                                &printProcedure, reinterpret_cast<LPARAM>(&state));
    if (result == -1) {
      error = CDERR_DIALOGFAILURE;
      return FALSE;
    }
    // Cancel leaves here with the error still 0 and the record's handles untouched.
    if (result != IDOK || state.chosen < 0 || state.chosen >= static_cast<int>(state.printers.size())) return FALSE;
  }
  const PrinterEntry& printer = state.printers[static_cast<std::size_t>(state.chosen)];
  record->hDevNames = devNamesOf(printer, state.chosen == defaultIndex);
  record->hDevMode = devModeOf(printer);
  record->hDC = nullptr;
  // PD_RETURNDC wins when both flags are set. The settings are locked only for the context's
  // creation and unlocked below; without settings the driver's own defaults apply.
  if (record->Flags & PD_RETURNDC)
    record->hDC = CreateDCA(printer.driver.c_str(), printer.name.c_str(), nullptr,
                            record->hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(record->hDevMode)) : nullptr);
  else if (record->Flags & PD_RETURNIC)
    record->hDC = CreateICA(printer.driver.c_str(), printer.name.c_str(), nullptr,
                            record->hDevMode ? static_cast<const DEVMODEA*>(GlobalLock(record->hDevMode)) : nullptr);
  if (record->hDevMode && (record->Flags & (PD_RETURNDC | PD_RETURNIC))) GlobalUnlock(record->hDevMode);
  // Missing device names fail the call, while a null hDevMode alone still counts as success.
  if (!record->hDevNames) {
    error = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  return TRUE;
}

/*
 * Shows the windows of the run and writes the user's choices into the shared UninstallState. Each
 * dialog gets the state's address as its parameter, stores it in DWLP_USER at WM_INITDIALOG and
 * reads it back for later messages, so the state must outlive the window. Selection and restart
 * are modal and return when closed; the progress window is modeless, and its handle in the state
 * is what the status and progress functions work through. SelectPrinters narrows the printer list
 * and can clear `fullUninstall`, so it belongs before the steps that read them.
 */
#include "driver/uninstall/Dialogs.h"

#include "driver/uninstall/Model.h"
#include "driver/uninstall/UnstLog.h"
#include "driver/uninstall/resource.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <vector>

namespace uninstall {
namespace {

constexpr const char* kProgressDialog = "IDD_UNST_DLG";
constexpr const char* kSelectDialog = "IDD_SELECT_DLG";
constexpr const char* kRestartDialog = "IDD_REBOOTDLG";

// Looks for the template before a dialog is opened, so that a missing one is a plain "no" and not
// a failed call. The library is tested first because FindResourceA with a null module would search
// the program itself.
bool hasDialog(const UninstallState& state, const char* name) {
  return state.resources && FindResourceA(state.resources, name, RT_DIALOG) != nullptr;
}

void setText(HWND dialog, int id, const std::string& text) { SetDlgItemTextA(dialog, id, text.c_str()); }

// The program's picture 104 into the picture area, pure green transparent:
// a one-bit mask from the green background, then XOR, AND with the mask,
// XOR again.
void drawPicture(const UninstallState& state, const DRAWITEMSTRUCT& item) {
  // The picture is in the program's own module, unlike the dialogs, which come from the resource
  // library.
  HBITMAP picture = LoadBitmapA(state.instance, MAKEINTRESOURCEA(IDB_PICTURE));
  if (!picture) return;
  BITMAP size{};
  GetObjectA(picture, sizeof size, &size);
  HDC source = CreateCompatibleDC(item.hDC);
  HDC mask = CreateCompatibleDC(item.hDC);
  HBITMAP maskBitmap = CreateBitmap(size.bmWidth, size.bmHeight, 1, 1, nullptr);
  HGDIOBJ oldSource = SelectObject(source, picture);
  HGDIOBJ oldMask = SelectObject(mask, maskBitmap);
  // A copy into a one-bit bitmap turns pixels of the source's background colour into 1 and the
  // others into 0. The colour must therefore be set before the copy, or the mask would follow some
  // other colour.
  SetBkColor(source, RGB(0, 255, 0));
  BitBlt(mask, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
  // When the mask is copied to a colour surface, 0 becomes the text colour and 1 the background
  // colour. Black and white make the AND either clear a pixel or leave it alone.
  const COLORREF oldText = SetTextColor(item.hDC, RGB(0, 0, 0));
  const COLORREF oldBack = SetBkColor(item.hDC, RGB(255, 255, 255));
  // With screen pixel D and picture pixel S, this gives D^S. Where the picture is opaque, the AND
  // makes it 0 and the last XOR gives S. Where it is green, the AND keeps D^S and the last XOR
  // gives D back, so the screen shows through.
  BitBlt(item.hDC, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCINVERT);
  BitBlt(item.hDC, 0, 0, size.bmWidth, size.bmHeight, mask, 0, 0, SRCAND);
  BitBlt(item.hDC, 0, 0, size.bmWidth, size.bmHeight, source, 0, 0, SRCINVERT);
  SetTextColor(item.hDC, oldText);
  SetBkColor(item.hDC, oldBack);
  // A bitmap cannot be deleted while it is selected into a device context, so the old objects go
  // back before anything is freed.
  SelectObject(mask, oldMask);
  SelectObject(source, oldSource);
  DeleteObject(maskBitmap);
  DeleteDC(mask);
  DeleteDC(source);
  DeleteObject(picture);
}

// For WM_DRAWITEM, `control` is the control's id and `item` points to the drawing data. False
// leaves other controls to the default handling.
bool drawsPicture(const UninstallState& state, WPARAM control, LPARAM item) {
  if (control != IDC_PICTURE || !item) return false;
  drawPicture(state, *reinterpret_cast<const DRAWITEMSTRUCT*>(item));
  return true;
}

// Dereferences what WM_INITDIALOG stored, so it may be used only in messages that come after that
// one.
UninstallState& stateOf(HWND dialog) {
  return *reinterpret_cast<UninstallState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK selectProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      const UninstallState& state = *reinterpret_cast<UninstallState*>(lParam);
      const ResourceTexts texts = state.texts();
      SetWindowTextA(dialog, texts.text(IDS_SELECT_TITLE).c_str());
      setText(dialog, IDC_SELECT_ALL, texts.text(IDS_SELECT_ALL));
      setText(dialog, IDOK, texts.text(IDS_SELECT_OK));
      setText(dialog, IDCANCEL, texts.text(IDS_SELECT_CANCEL));
      setText(dialog, IDC_TEXT, texts.text(IDS_SELECT_TEXT));
      // The strings go in in the vector's order because OK uses list positions as indexes into
      // `state.printers`. A list box that sorts its entries would break that pairing.
      for (const PrinterRecord& printer : state.printers)
        SendDlgItemMessageA(dialog, IDC_PRINTERS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer.name.c_str()));
      // Nothing is selected yet. OK is enabled only while at least one printer is.
      EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
      return TRUE;
    }
    case WM_DRAWITEM:
      return drawsPicture(stateOf(dialog), wParam, lParam) ? TRUE : FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDC_SELECT_ALL) {
        const LRESULT count = SendDlgItemMessageA(dialog, IDC_PRINTERS, LB_GETCOUNT, 0, 0);
        // The range is given as first and last position: 3 printers select 0 to 2. The test keeps
        // an empty list or an error (-1) from producing a last position below zero.
        if (count > 0) SendDlgItemMessageA(dialog, IDC_PRINTERS, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, count - 1));
        // Selecting by message sends no LBN_SELCHANGE, so the button has to be updated here as
        // well.
        EnableWindow(GetDlgItem(dialog, IDOK), count > 0);
      } else if (id == IDC_PRINTERS && HIWORD(wParam) == LBN_SELCHANGE) {
        EnableWindow(GetDlgItem(dialog, IDOK), SendDlgItemMessageA(dialog, IDC_PRINTERS, LB_GETSELCOUNT, 0, 0) > 0);
      } else if (id == IDOK) {
        UninstallState& state = stateOf(dialog);
        const LRESULT count = SendDlgItemMessageA(dialog, IDC_PRINTERS, LB_GETSELCOUNT, 0, 0);
        // LB_GETSELCOUNT gives -1 on an error, which counts as nothing chosen.
        std::vector<int> chosen(count > 0 ? static_cast<std::size_t>(count) : 0);
        if (!chosen.empty())
          SendDlgItemMessageA(dialog, IDC_PRINTERS, LB_GETSELITEMS, chosen.size(),
                              reinterpret_cast<LPARAM>(chosen.data()));
        // With 3 printers of the model, choosing 2 makes the run printer-only. Choosing all 3
        // leaves the flag as it was; it is not switched on here.
        if (chosen.size() != state.modelPrinterCount) state.fullUninstall = false;
        std::vector<PrinterRecord> printers;
        // Copies the chosen records in list order and skips an index outside the vector. Later
        // steps then see only the chosen printers.
        for (int index : chosen)
          if (index >= 0 && static_cast<std::size_t>(index) < state.printers.size())
            printers.push_back(state.printers[static_cast<std::size_t>(index)]);
        state.printers = std::move(printers);
        EndDialog(dialog, IDOK);
      } else if (id == IDCANCEL) {
        // Cancel leaves the printers and the flag untouched.
        EndDialog(dialog, IDCANCEL);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Has no WM_COMMAND case, so the user cannot close this window; CloseProgressWindow destroys it.
INT_PTR CALLBACK progressProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      const UninstallState& state = *reinterpret_cast<UninstallState*>(lParam);
      setText(dialog, IDC_PROGRESS_TEXT, state.texts().text(IDS_PROGRESS_TEXT));
      setText(dialog, IDC_TEXT, state.texts().text(IDS_PROGRESS_NOTE));
      // With a range of 100 and a step of 1, one step is one percent until SetProgressStep changes
      // it.
      SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
      SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETSTEP, 1, 0);
      return TRUE;
    }
    case WM_DRAWITEM:
      return drawsPicture(stateOf(dialog), wParam, lParam) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK restartProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      const ResourceTexts texts = reinterpret_cast<UninstallState*>(lParam)->texts();
      SetWindowTextA(dialog, texts.format(IDS_CAPTION, {kMakerName}).c_str());
      setText(dialog, IDC_RESTART_TITLE, texts.text(IDS_RESTART_TITLE));
      setText(dialog, IDC_RESTART_TEXT, texts.format(IDS_RESTART_TEXT, {kModelName}));
      setText(dialog, IDC_RESTART_NOW, texts.text(IDS_RESTART_NOW));
      setText(dialog, IDC_RESTART_LATER, texts.text(IDS_RESTART_LATER));
      return TRUE;
    }
    case WM_DRAWITEM:
      return drawsPicture(stateOf(dialog), wParam, lParam) ? TRUE : FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_RESTART_NOW) {
        const UninstallState& state = stateOf(dialog);
        // On NT systems the restart needs the shutdown privilege, which may not be enabled yet. If
        // this plain attempt fails, StartSystemReboot enables the privilege and tries again, and
        // the message appears only when both fail.
        if (ExitWindowsEx(EWX_REBOOT, 0)) {
          UnstLog("DoUninstall: System going to reboot - first attempt ...\n");
        } else {
          UnstLog("DoUninstall: Failed to initiate reboot (%lu) at first attempt...\n",
                  static_cast<unsigned long>(GetLastError()));
          if (!StartSystemReboot())
            ShowMessage(state, state.texts().text(IDS_RESTART_FAILED), state.texts().text(IDS_RESTART_FAILED_CAPTION),
                        MB_ICONEXCLAMATION);
        }
        // The dialog closes whether or not the restart could be started.
        EndDialog(dialog, IDC_RESTART_NOW);
      } else if (LOWORD(wParam) == IDC_RESTART_LATER) {
        EndDialog(dialog, IDC_RESTART_LATER);
      }
      // No other way out: Escape and the close box do nothing.
      return TRUE;
    default:
      return FALSE;
  }
}

// Null when there is no progress window, which turns the functions below into no-ops.
HWND progressItem(const UninstallState& state, int id) {
  return state.progressWindow ? GetDlgItem(state.progressWindow, id) : nullptr;
}

}  // namespace

int ShowMessage(const UninstallState& state, const std::string& text, const std::string& caption, UINT type) {
  return MessageBoxA(nullptr, text.c_str(), caption.c_str(), type | state.messageStyle);
}

// Only Yes confirms. A box that could not be shown returns 0 and so counts as a refusal.
bool ConfirmUninstall(const UninstallState& state) {
  const ResourceTexts texts = state.texts();
  return ShowMessage(state, texts.format(IDS_CONFIRM, {kModelName}), texts.format(IDS_CAPTION, {kModelName}),
                     MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool SelectPrinters(UninstallState& state) {
  if (!hasDialog(state, kSelectDialog)) return false;
  // A dialog that cannot be created gives -1, which is not IDOK and so also counts as cancelled.
  return DialogBoxParamA(state.resources, kSelectDialog, nullptr, selectProcedure, reinterpret_cast<LPARAM>(&state)) ==
         IDOK;
}

void ShowProgressWindow(UninstallState& state) {
  if (!hasDialog(state, kProgressDialog)) return;
  // WM_INITDIALOG is handled inside this call, before the handle is stored. That is why the
  // procedure works with its own `dialog` and not with `progressItem`.
  state.progressWindow = CreateDialogParamA(state.resources, kProgressDialog, nullptr, progressProcedure,
                                            reinterpret_cast<LPARAM>(&state));
  if (!state.progressWindow) return;
  SetWindowTextA(state.progressWindow, state.texts().format(IDS_CAPTION, {kMakerName}).c_str());
  ShowWindow(state.progressWindow, SW_SHOW);
  // Paints at once, without waiting for a message loop to deliver the paint message.
  UpdateWindow(state.progressWindow);
  SetForegroundWindow(state.progressWindow);
}

void SetStatus(const UninstallState& state, UINT textId) {
  if (HWND status = progressItem(state, IDC_STATUS)) {
    SetWindowTextA(status, state.texts().text(textId).c_str());
    UpdateWindow(state.progressWindow);
  }
}

void StepProgress(const UninstallState& state, int steps) {
  // PBM_STEPIT starts over from the beginning when it passes the end of the range, so the steps of
  // a run must not add up to more than 100.
  if (HWND bar = progressItem(state, IDC_PROGRESS_BAR))
    for (int i = 0; i < steps; ++i) SendMessageA(bar, PBM_STEPIT, 0, 0);
}

// Changes the size of the later steps and leaves the position alone. After step 5, StepProgress
// with 3 moves the bar by 15.
void SetProgressStep(const UninstallState& state, int step) {
  if (HWND bar = progressItem(state, IDC_PROGRESS_BAR)) {
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendMessageA(bar, PBM_SETSTEP, static_cast<WPARAM>(step), 0);
  }
}

void FinishProgress(const UninstallState& state) {
  // Sets the end position directly, however many steps were made before.
  if (HWND bar = progressItem(state, IDC_PROGRESS_BAR)) SendMessageA(bar, PBM_SETPOS, 100, 0);
}

void CloseProgressWindow(UninstallState& state) {
  if (state.progressWindow) DestroyWindow(state.progressWindow);
  // Clearing the handle makes a second call, or a late status text, do nothing.
  state.progressWindow = nullptr;
}

void ShowRestartDialog(const UninstallState& state) {
  if (!hasDialog(state, kRestartDialog)) return;
  // The dialog parameter carries no const, hence the cast. `restartProcedure` only reads the
  // state.
  DialogBoxParamA(state.resources, kRestartDialog, nullptr, restartProcedure,
                  reinterpret_cast<LPARAM>(const_cast<UninstallState*>(&state)));
}

bool StartSystemReboot() {
  UnstLog("StartSystemReboot: Start\n");
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // Windows 9x has no privileges to enable and goes straight to the restart call.
  if (GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) {
      UnstLog("StartSystemReboot: OpenProcessToken failed\n");
      return false;
    }
    TOKEN_PRIVILEGES privileges{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    // AdjustTokenPrivileges reports success even when the account does not hold the privilege;
    // only GetLastError tells the difference, so it must be read right after the call. The LUID
    // has to be looked up first because the adjustment uses it.
    const bool enabled = LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
                         AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                         GetLastError() == ERROR_SUCCESS;
    // The privilege belongs to the process's token and stays enabled after this handle is closed.
    CloseHandle(token);
    if (!enabled) return false;
  }
  if (!ExitWindowsEx(EWX_REBOOT, 0)) {
    UnstLog("StartSystemReboot: Failed to initiate reboot...\n");
    return false;
  }
  UnstLog("StartSystemReboot: Successfully initiated reboot\n");
  return true;
}

// Calls the real message and dialog functions one after another and ignores their answers.
void ShowPreview(UninstallState& state) {
  const ResourceTexts texts = state.texts();
  MessageBoxA(nullptr, "DIALOG PARAMETER PASSED IN ", "INFORMATION", MB_OK);
  ConfirmUninstall(state);
  ShowMessage(state, texts.format(IDS_PROGRAM_RUNNING, {kModelName, kMakerName, kMakerName}),
              texts.text(IDS_ERROR_CAPTION), MB_ICONHAND);
  MessageBoxA(nullptr, "Output Debug String", "Unstscan Debug", MB_OK);
  ShowMessage(state, texts.text(IDS_PRINTERS_REMOVED), texts.format(IDS_CAPTION, {kModelName}), MB_ICONINFORMATION);
  ShowMessage(state, texts.format(IDS_PENDING_JOBS, {kModelName}), texts.format(IDS_PENDING_JOBS_CAPTION, {kModelName}),
              MB_ICONHAND);
  ShowMessage(state, texts.text(IDS_NOT_ADMINISTRATOR), texts.text(IDS_ERROR_CAPTION), MB_ICONHAND);
  MessageBoxA(nullptr, (std::string("An error occurred while loading library: ") + kResourceLibrary).c_str(),
              kResourceErrorCaption, MB_ICONERROR);
  ShowMessage(state, texts.text(IDS_RESTART_FAILED), texts.text(IDS_RESTART_FAILED_CAPTION), MB_ICONEXCLAMATION);
  // With no printers the selection opens with an empty list, and its OK button stays disabled.
  state.printers.clear();
  SelectPrinters(state);
  ShowRestartDialog(state);
}

}  // namespace uninstall

// GetOpenFileNameA, GetSaveFileNameA and CommDlgExtendedError: the record
// checked, then shown in the look it asks for.
#include "platform/commdlg/DialogError.h"
#include "platform/commdlg/Looks.h"

#include <algorithm>

namespace platform::commdlg {

std::string controlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return {};
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(control)), '\0');
  const int length = GetWindowTextA(control, text.data(), static_cast<int>(text.size() + 1));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

DWORD& lastDialogError() {
  thread_local DWORD error = 0;
  return error;
}

namespace {

// The record's faults that keep the dialog from showing, 0 for none.
DWORD faultOf(const OPENFILENAMEA* record) {
  if (!record ||
      (record->lStructSize != sizeof(OPENFILENAMEA) && record->lStructSize != OPENFILENAME_SIZE_VERSION_400A))
    return CDERR_STRUCTSIZE;
  if (!record->lpstrFile || record->nMaxFile == 0) return CDERR_INITIALIZATION;
  if ((record->Flags & OFN_ENABLEHOOK) && !record->lpfnHook) return CDERR_NOHOOK;
  if ((record->Flags & OFN_ENABLETEMPLATEHANDLE) && !record->hInstance) return CDERR_NOHINSTANCE;
  if ((record->Flags & OFN_ENABLETEMPLATE) && !(record->Flags & OFN_ENABLETEMPLATEHANDLE) && !record->lpTemplateName)
    return CDERR_NOTEMPLATE;
  if (record->hwndOwner && !IsWindow(record->hwndOwner)) return CDERR_DIALOGFAILURE;
  return 0;
}

BOOL runFileDialog(LPOPENFILENAMEA record, bool save) {
  DWORD& lastError = lastDialogError();
  lastError = faultOf(record);
  if (lastError) return FALSE;
  FileDialog dialog(*record, save);
  // A hook or template written for the old look gets it, unless it asks
  // for the Explorer look.
  const bool oldLook = !(record->Flags & OFN_EXPLORER) &&
                       (record->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE));
  const INT_PTR result = oldLook ? runOldLook(dialog) : runExplorerLook(dialog);
  lastError = dialog.error;
  if (result == -1 && !lastError) lastError = CDERR_DIALOGFAILURE;
  return result > 0 && !lastError ? TRUE : FALSE;
}

}  // namespace

}  // namespace platform::commdlg

BOOL GetOpenFileNameA(LPOPENFILENAMEA record) { return platform::commdlg::runFileDialog(record, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA record) { return platform::commdlg::runFileDialog(record, true); }

DWORD CommDlgExtendedError() { return platform::commdlg::lastDialogError(); }

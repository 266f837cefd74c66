// The dialog manager's private state of a dialog window and the helpers
// that the dialog files share. Private to the user module.
#pragma once

#include "platform/user/Window.h"

#include <memory>
#include <vector>

namespace platform::user {

// The end of a modal dialog, kept apart from the window so that its loop
// can read it after the window is gone.
struct ModalState {
  bool ended = false;
  INT_PTR result = 0;
};

struct DialogInfo : WindowState {
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE baseUnits{8, 16};
  WORD defaultId = 0;  // 0: none set; DM_GETDEFID then looks for a default push button
  HWND savedFocus = nullptr;
  HWND ownerDisabled = nullptr;  // the owner a modal dialog disabled
  std::shared_ptr<ModalState> modal = std::make_shared<ModalState>();
};

// The dialog state of a window, made on first use when `create`; null for
// a window that is not a dialog. Used on the dialog's own thread.
DialogInfo* dialogInfo(HWND dialog, bool create = false);

// The base units of the system font (8 x 16).
SIZE systemBaseUnits();
// The base units of a font: the average width of the letters and the
// height of the font, as the dialog manager measures them.
SIZE baseUnitsOf(HFONT font);

// Moves the focus to a control as the dialog's keyboard interface does:
// an edit gets its text selected, a push button the default look.
void dialogSetFocus(HWND dialog, HWND control);
// Gives the focus back to the control that had it, else to the first
// WS_TABSTOP control, else to the dialog.
void restoreDialogFocus(HWND dialog);
void saveDialogFocus(HWND dialog);

// Makes a dialog from a template (modeless or for DialogBox*).
HWND createDialog(HINSTANCE instance, const DialogTemplate& description, HWND parent, DLGPROC procedure,
                  LPARAM parameter, bool modal);
// Runs a made dialog modally and answers its result.
INT_PTR runModal(HWND dialog, HWND owner);

// Ctrl+Tab and Ctrl+Page Down (next), Ctrl+Shift+Tab and Ctrl+Page Up
// (previous) in a property sheet: the innermost sheet around the key's
// window, up to `dialog`, shows its next or previous page, wrapping round
// (wizards take no such keys). True when a sheet took the key. A page that
// keeps its pages from the keyboard swallows these keys in its message
// filter before the dialog sees them.
bool sheetPageKey(HWND dialog, const MSG& message);

// A template of a module through the installed lookup; false without one.
bool lookUpDialogTemplate(HINSTANCE instance, LPCSTR name, std::vector<BYTE>& bytes);

}  // namespace platform::user

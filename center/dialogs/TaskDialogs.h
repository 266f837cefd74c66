// What the task dialogs share: the resource library "pnqtatgr" (every
// template, string, bitmap and animation of the dialogs comes from it, by
// full path from this library's own folder), the common caption, the
// bring-to-front behaviour and the one-message pump of the modeless windows.
// One state per process, unguarded: the callers drive each export from one
// thread at a time.
#pragma once

#include "platform/classlib/classlib.h"

#include <vector>

namespace center::dialogs {

// String numbers every dialog uses.
inline constexpr UINT kCaptionText = 16013;
inline constexpr UINT_PTR kBringToFrontTimer = 1000;

// Help files of the dialogs, named from the fixed prefix.
extern const CString kTaskHelpFile;    // "pnqtxku.hlp"
extern const CString kCenterHelpFile;  // "pnqtsccp.hlp"

// The last resource library loaded (its value stays after a free by
// DisplayTaskDlg; DisplayProgress clears it).
extern HMODULE g_hResourceDll;

// Loads "pnqtatgr" from this library's folder and keeps the handle; null
// when it is not there.
HMODULE LoadTaskResourceDll();

// A string of the resource library; empty when it has none.
CString LoadTaskText(UINT id);

// Replaces the one "%s" of `text` by `value`; false (text untouched) when
// the text holds none or more than one. Never used as a format.
bool ReplaceOnePlaceholder(CString& text, const CString& value);

// One step of message handling for a window without its own loop: one
// pending message of the window, else one of the thread's main window
// (whose left clicks are dropped so nothing starts under a busy task).
void PumpOneMessage(CWnd* window);

// The owner of message boxes and the parent of the modeless windows.
CWnd* TaskDialogOwner();

// The base of the task dialogs: a template of the resource library, the
// common caption and the bring-to-front timer.
class CTaskDialog : public CDialog {
 public:
  explicit CTaskDialog(UINT templateId) : CDialog(templateId, nullptr) {}
  ~CTaskDialog() override;

 protected:
  // Topmost at once; timer 1000 lets go of it after 500 ms.
  void BringToFront();
  void SetCommonCaption();
  // A control's text from a string of the resource library (missing: the
  // template's text stays).
  void SetItemText(int id, UINT stringId);
  void HideItem(int id);
  // A picture control shows a bitmap of the resource library (kept until
  // the dialog object goes; a missing one leaves the control empty).
  void SetItemBitmap(int id, UINT bitmapId);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<HBITMAP> m_bitmaps;
};

}  // namespace center::dialogs

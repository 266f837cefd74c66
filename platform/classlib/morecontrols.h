// Further control classes (part of classlib.h; include that): the
// animation control and the wizard page with a header title.
#pragma once

class CAnimateCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return ANIMATE_CLASSA; }
  AFX_CONTROL_BASICS(CAnimateCtrl)
  // A clip file, or a clip resource of the resource handle.
  BOOL Open(LPCSTR fileName) { return static_cast<BOOL>(SendMessage(ACM_OPENA, 0, reinterpret_cast<LPARAM>(fileName))); }
  BOOL Open(UINT id) {
    return static_cast<BOOL>(SendMessage(ACM_OPENA, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                                         reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(static_cast<WORD>(id)))));
  }
  // Frames `from` to `to` (0xFFFF: the last), `repeat` times (-1: for ever).
  BOOL Play(UINT from, UINT to, UINT repeat) {
    return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELPARAM(from, to)));
  }
  BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
  BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENA, 0, 0)); }
  BOOL Seek(UINT frame) { return Play(frame, frame, 1); }
};

// A property page that shows a header title and subtitle in a wizard.
class CPropertyPageEx : public CPropertyPage {
 public:
  explicit CPropertyPageEx(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);
  CString m_strHeaderTitle;
  CString m_strHeaderSubTitle;
};

// The base of the session's dialogs (implemented beside the least forms
// in NeighbourWindows.cpp); apart, so that the skinned dialogs that
// NeighbourWindows.h lists can derive from it through CXKUSkinnedChildDlg.
#pragma once

#include "platform/classlib/classlib.h"

#include <functional>

// A dialog of the session, run modally or created modeless. A modeless one
// forgets itself in the window's member, deletes itself and tells the
// session when its window is gone.
class CXKUChildDlg : public CDialog {
 public:
  CXKUChildDlg(UINT templateId, int closer, CWnd* parent = nullptr);
  ~CXKUChildDlg() override;
  template <class T>
  void Track(T*& slot) {
    m_forget = [&slot] { slot = nullptr; };
  }
  // Modeless, no parent, shown.
  BOOL CreateModeless();
  UINT TemplateId() const { return m_nTemplate; }

 protected:
  void OnOK() override { End(IDOK); }
  void OnCancel() override { End(IDCANCEL); }
  void PostNcDestroy() override;
  // Ends a modal run, or destroys a modeless window.
  void End(int result);

 private:
  UINT m_nTemplate;
  int m_nCloser;
  bool m_bModeless = false;
  bool m_bDeleting = false;
  std::function<void()> m_forget;
};

// The least forms of the wizards and dialogs that the utility window
// starts but that come with later work: the post-install wizard's disc
// prompt and the window's own media dialogs (the post-install wizard itself
// lives in ui/utility/postinstall, the settings dialogs, the reminders and
// the DIZO wizard in ui/utility/settings). Each is a window of its own
// template that the user can close, that reports
// its end to the session with its closer code, and that carries the
// members the window sets on it. Their content belongs to their own work;
// the cartridge and alignment wizards, the device file dialog and the
// supplies and reorder dialogs have theirs already (ui/utility/wizards),
// included here for the window's topics.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CWizardSheet.h"
#include "ui/utility/postinstall/CFaxConfirmation.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/window/CXKUChildDlg.h"
#include "ui/utility/wizards/CAlignWizardSheet.h"
#include "ui/utility/wizards/CCartInstallDlg.h"

#include <functional>

class CXKUTabDlg;

// A page of a least-form sheet: its template's texts and a Close button.
class CNeighbourPage : public CPropertyPage {
 public:
  explicit CNeighbourPage(UINT templateId) : CPropertyPage(templateId) {}
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// A wizard sheet of the session with one or two pages, run modally or created modeless as CXKUChildDlg is.
class CXKUChildSheet : public CWizardSheet {
 public:
  CXKUChildSheet(UINT firstPage, UINT pages, int closer);
  ~CXKUChildSheet() override;
  template <class T>
  void Track(T*& slot) {
    m_forget = [&slot] { slot = nullptr; };
  }
  BOOL CreateModeless(bool visible = true);

 protected:
  void PostNcDestroy() override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  int m_nCloser;
  bool m_bModeless = false;
  bool m_bDeleting = false;
  std::function<void()> m_forget;
  CNeighbourPage m_first;
  CNeighbourPage m_second;
};

// Topic 411's prompt for the disc of additional application 1 (template
// 6422): the media prompt of the post-install wizard, shown once; its
// answer is not used.
class CCleanRollerDlg : public CFaxConfirmation {
 public:
  int RunModal() { return CFaxConfirmation::RunModal(); }
};

// The module flag the post-install wizard reads: topic 410.
extern BOOL g_bPostInstallTopic410;

// Sets the window's prompt flags from its ink record before a cartridge
// verification sheet is made.
void CartChangePathDetermination();

// The cartridge verification wizard and the supplies and reorder dialogs
// (ui/utility/wizards).
#include "ui/utility/wizards/CCartVerificationPage1AIO.h"
#include "ui/utility/wizards/CCartVerificationSheet.h"
#include "ui/utility/wizards/CInkReorderDlg.h"
#include "ui/utility/wizards/CServiceTagDlg.h"

// The windows of the settings side that the dispatcher opens.
#include "ui/utility/settings/CCatsReminderDlg.h"
#include "ui/utility/settings/CCatsWizardSheet.h"
#include "ui/utility/settings/CRegistrationReminderDlg.h"
#include "ui/utility/settings/CReminderChoiceDlg.h"

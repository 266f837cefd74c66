// OpenWithControlDlg: the first expandable section of the file view's main
// page, in the place the scan panel takes in the scan view. With exactly
// one file chosen in the file list it hands that file to an image
// application of the center's list, to an e-mail or to a fax, each through
// its task of the task framework, and tells the main window the task's
// result (1540). The entry last chosen is remembered in the center key
// ("LastImageNameApp").
//
// FileMainRightSidePage creates it (template 165), sizes it and passes on
// the number of chosen files. In VSI-only editions its header at the middle
// size opens COpenWithOptionsDlg.
#pragma once

#include "center/controls/AppComboBox.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOTaskTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIExpandWnd.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class OpenWithControlDlg : public CGUIExpandWnd {
 public:
  static constexpr UINT kTemplate = 165;
  enum Control : int {
    kHeaderLink = 1101,
    kOpenButton = 1010,
    kTitleLink = 1033,
    kLabel = 1016,
    kApplicationList = 1011,
  };
  // The list entries' kinds (the record's first field).
  enum EntryKind : int { kApplication = 0, kNoApplication = 1, kFax = 3, kEmail = 4 };
  // The registry value of the last entry chosen, written as this many bytes.
  static constexpr DWORD kLastEntryBytes = 260;

  explicit OpenWithControlDlg(CWnd* parent = nullptr);
  ~OpenWithControlDlg() override;
  OpenWithControlDlg(const OpenWithControlDlg&) = delete;
  OpenWithControlDlg& operator=(const OpenWithControlDlg&) = delete;

  // The section's size (1 expanded, 2 middle, 3 collapsed, 4 second
  // collapsed) with the header link's text, picture and visibility.
  void SetPanelSize(int size);
  // The file view's selection: exactly one file enables Open and the list.
  void EnableOpen(int count);
  void EnableOpenButton();
  void DisableOpenButton();
  // The image applications again; with no application left, entry 2.
  void RefreshApplications();

  int IsVsiOnly() const { return m_bVsiOnly; }
  CAppComboBox& GetApplicationList() { return m_applicationList; }

  int m_bVsiOnly = 0;
  CGUIUrlLink m_headerLink;
  CGUIButton m_openButton;
  CGUILink m_titleLink;
  CGUIFont m_titleFont;
  transbkstatic m_label;
  CAppComboBox m_applicationList;
  QzvToolTipCtrl m_toolTip;

 protected:
  // The task of a kind; tests see through it what the panel hands a task.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);
  // COpenWithOptionsDlg run modally: non-zero when the application list
  // changed.
  virtual INT_PTR RunOptionsDialog();

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  void OnHeaderClick();
  void OnOpenNow();
  void OnApplicationChanged();
  // Runs task `type` on `file` (an application record for type 10, or
  // none) and posts its result to the main window; answers the result.
  int RunOpenTask(AIO_TASK_TYPE type, CString file, tagVIEWAPPINFO* application);
  void SetOpenEnabled(bool enable);
  void InitToolTips();
};

// TaskLinksControlDlg: the third expandable section of the center's main
// pages (the scan view's and the file view's), below the scan or open-with
// panel and the copy panel: a list of links, each opening one task page of
// the right-side sheet (poster, e-mail, fax, photo editing, text
// recognition, N-up, album ...). Its list, TaskLinksListDlg, is a child
// dialog that holds the links, scrolls them vertically and drives the
// keyboard among them. Which links the list holds depends on the edition's
// options and on the host page (main page or file view); which are enabled
// on the printer's paper and, in the file view, on how many files are
// chosen.
//
// The host page creates the section, calls Init from its OnInitDialog and
// SetPanelSize for its views; the file view's page hands the selection
// count to the list.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIExpandWnd.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"

#include <array>

class TaskLinksListDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2090;
  // Control ids of the template.
  enum Control : int {
    kPrintHeading = 2091,
    kSendHeading = 2092,
    kEditHeading = 2093,
    kScanHeading = 2094,
    kPicture = 2095,
    kResizeLink = 2096,
    kTemplateRepeatLink = 2097,  // the album link in the file view
    kPosterLink = 2098,
    kNupLink = 2099,  // the 3D link in the file view
    kFirstSendLink = 2100,  // e-mail, or fax on an edition with shared folders
    kSecondSendLink = 2101,  // fax, or e-mail on an edition with shared folders
    kModifyImageLink = 2102,
    kEditTextLink = 1022,
    kScanFileLink = 1023,
    kMultiPhotoLink = 1024,
    kScanToDocMgrLink = 4002,
  };
  // Scroll codes: the scroll bar's, and the wheel's signed pixel amount.
  static constexpr UINT kScrollByAmount = 1529;
  static constexpr int kLinkCount = 11;

  explicit TaskLinksListDlg(CWnd* parent = nullptr);

  // Once, after the window is made: the template's height in pixels and
  // whether the host is the file view's page. Drops the links the edition
  // or the host has not and closes up the gaps they leave.
  void Init(int height, int fileView);
  // The file view's chosen files: two or more disable the links that work
  // on one picture.
  void OnSelectionCountChanged(int count);
  // The scroll bar's range, page and position from the content, then the
  // scroll `code` as from the bar.
  void UpdateScrollBar(int code);
  // 1 a line down, 0 a line up; other directions scroll by nothing.
  void ScrollStep(int direction);
  afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);

  // The printer's DEVMODE holds Letter or A4 paper (false without one).
  static BOOL IsLetterOrA4Paper();

  int GetScrollOffset() const { return m_nScrollPos; }
  int GetContentHeight() const { return m_nContentHeight; }
  int IsFileView() const { return m_bFileView; }
  int IsSeveralFilesSelected() const { return m_bSeveralFiles; }
  // The link bound to control `id` (null for an id that is none).
  CGUILink* Link(int id);
  // The page index and usage code a click on control `id` gives (-1 and 0
  // for an id that is no task link).
  int PageOf(int id) const;
  WORD UsageOf(int id) const;

  BOOL PreTranslateMessage(MSG* message) override;

  CGUIFont m_font;
  std::array<CGUILink, 4> m_headings;
  CTransStaticBmp m_picture;
  std::array<CGUILink, kLinkCount> m_links;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  // Logs the link's usage and shows its page on the right-side sheet.
  void OpenTaskPage(int id);
  void ScrollBy(int distance);
  int ClientHeight();
  int MaxScroll();
  // The link leaves the list: no tab stop, disabled and hidden.
  void RemoveLink(int id);
  // Headings, links and picture from `fromTop` (pixels, list coordinates)
  // down move up by `distance`.
  void MoveUpFrom(int fromTop, int distance);
  void MoveControl(CWnd& control, int dy);
  CRect PlaceOf(int id);
  // Enables a link unless it was removed.
  void EnableLink(int id, BOOL enable);
  bool IsRemoved(int id) const;

  int m_nScrollPos = 0;
  int m_nContentHeight = 0;
  int m_bFileView = 0;
  HWND m_hCycleFirst = nullptr;  // link 2097
  HWND m_hCycleLast = nullptr;  // link 2102
  int m_bSeveralFiles = 0;
  int m_bSmbTarget = 0;
  int m_bPrintKiosk = 0;
  int m_bThreeD = 0;
  std::array<bool, kLinkCount> m_removed{};
};

class TaskLinksControlDlg : public CGUIExpandWnd {
 public:
  static constexpr UINT kTemplate = 151;
  enum Control : int {
    kHeaderPicture = 169,
    kTitleLink = 1028,
    kExpandLink = 1029,
    kListPlace = 1035,
  };

  explicit TaskLinksControlDlg(CWnd* parent = nullptr);

  // From the host page's OnInitDialog: the section's rectangles as for
  // CGUIExpandWnd::Init, and 1 on the file view's page, 0 on the main page.
  void Init(CRect collapsed, CRect middle, CRect expanded, int fileView);
  // 1 expanded, 2 middle, 3 collapsed (only the header and the expand link).
  void SetPanelSize(int size);
  int GetPanelSize() const { return m_nPanelSize; }
  int IsFileView() const { return m_list.IsFileView(); }
  TaskLinksListDlg& GetList() { return m_list; }

  BOOL PreTranslateMessage(MSG* message) override;

  CGUIUrlLink m_expandLink;
  CGUILink m_titleLink;
  CGUIFont m_titleFont;
  CStatic m_listPlace;
  TaskLinksListDlg m_list;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  // Expanded: all panels share the page again; else this one expands.
  void OnTitleLink();
  void InitExpandLinkLook();

  int m_nPanelSize = 2;
};

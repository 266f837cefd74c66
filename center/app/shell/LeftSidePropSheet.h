// LeftSidePropSheet: the left half of the center's main dialog, a tab-less
// child sheet of three pages (0 scan preview, 1 file preview, 2 album
// view) that the main dialog and the right-side sheet switch in code, in
// step with the right-side pages; the keyboard never turns them.
#pragma once

#include "center/app/pages/AlbumViewPage.h"
#include "center/app/pages/FilePreviewPage.h"
#include "center/app/pages/ScanPreviewPage.h"
#include "platform/classlib/classlib.h"

class RightSidePropSheet;

// The keys both side sheets swallow, so that the keyboard never turns their
// pages: Ctrl with Tab, Page Up or Page Down, and arrows or Tab meant for
// the sheet window itself (the pages' controls still get theirs).
bool SideSheetSwallowsKey(const MSG& message, HWND sheet);

class LeftSidePropSheet : public CPropertySheet {
 public:
  DECLARE_DYNAMIC(LeftSidePropSheet)

  // The page indexes every caller uses (the order the pages are added in).
  enum PageIndex { kScanPreviewPage = 0, kFilePreviewPage = 1, kAlbumViewPage = 2 };

  LeftSidePropSheet();
  ~LeftSidePropSheet() override;
  LeftSidePropSheet(const LeftSidePropSheet&) = delete;
  LeftSidePropSheet& operator=(const LeftSidePropSheet&) = delete;

  // The file preview page asks the right-side sheet for its page; once,
  // after both sheets were created.
  void SetOwner(RightSidePropSheet* rightSheet);
  // Shows page `index` over the whole sheet; an index outside the pages or
  // the page already shown changes nothing.
  void ShowPage(int index);

  BOOL PreTranslateMessage(MSG* message) override;

  // The pages, in the order they are constructed; destroyed in reverse.
  FilePreviewPage m_filePreviewPage;
  ScanPreviewPage m_scanPreviewPage;
  AlbumViewPage m_albumViewPage;

 protected:
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  DECLARE_MESSAGE_MAP()
};

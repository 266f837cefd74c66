// The file view's main page in a right-side sheet: its three panels laid
// out on the placeholders of its template, the three views with their sizes
// and help topics (and no message to the main window), and the chosen
// files' count that each activation reads from the main window and hands
// to the panels.
#include "center/app/pages/FileMainRightSidePage.h"

#include "center/app/pages/testing/PageHost.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::pages::testing::PageHost;
using platform::user::testing::galleryPicture;

class FileMainPageTest : public PageHost {
 protected:
  void SetUp() override {
    PageHost::SetUp();
    main.fileView = 1;
    sheet.AddPage(&filePage);
    CreateSheet();
    ShowFilePage();
    ASSERT_TRUE(filePage.m_hWnd != nullptr);
  }
  void ShowFilePage() {
    sheet.SetActivePage(0);
    sheet.SetActivePage(1);
  }
  CRect Placeholder(int id) { return PlaceInPage(*filePage.GetDlgItem(id), filePage); }
  CRect Place(CWnd& panel) { return PlaceInPage(panel, filePage); }
  std::vector<CGUIExpandWnd*> Panels() {
    return {filePage.GetOpenWithPanel(), filePage.GetCopyPanel(), filePage.GetTaskLinksPanel()};
  }

  FileMainRightSidePage filePage;
};

TEST_F(FileMainPageTest, AfterItsStartThePageShowsItsThreePanelsAtTheirMiddleRectangles) {
  EXPECT_EQ(filePage.m_nView, 4);
  EXPECT_EQ(filePage.m_nPageKind, 4);
  const int middles[] = {1009, 1012, 1013};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Panels()[i]->GetSize(), 2) << i;
    EXPECT_EQ(Place(*Panels()[i]), Placeholder(middles[i])) << i;
  }
  // The open-with panel's expanded place is its middle one.
  filePage.GetOpenWithPanel()->SetPanelSize(1);
  EXPECT_EQ(Place(*filePage.GetOpenWithPanel()), Placeholder(1009));
  filePage.GetOpenWithPanel()->SetPanelSize(2);
  EXPECT_EQ(filePage.GetCopyPanel()->GetPanelMode(), CopyToControlDlg::kPrintMode);
  EXPECT_EQ(filePage.GetTaskLinksPanel()->IsFileView(), 1);
  EXPECT_TRUE(filePage.GetExStyle() & WS_EX_CONTROLPARENT);
  for (CGUIExpandWnd* panel : Panels()) {
    EXPECT_TRUE(panel->GetStyle() & WS_TABSTOP);
    EXPECT_TRUE(panel->GetExStyle() & WS_EX_CONTROLPARENT);
  }
  EXPECT_TRUE(main.of(1525).empty());
}

TEST_F(FileMainPageTest, EachViewSizesThePanelsWithoutAMessageAndHasItsHelpTopic) {
  const struct {
    void (FileMainRightSidePage::*show)();
    int view;
    int sizes[3];
    int places[3];
    const char* topic;
  } views[] = {
      {&FileMainRightSidePage::ShowCopyPanel, 2, {3, 1, 3}, {1008, 1010, 1015}, "8"},
      {&FileMainRightSidePage::ShowThirdPanel, 3, {3, 4, 1}, {1008, 1016, 1014}, "9"},
      {&FileMainRightSidePage::ShowAllPanels, 4, {2, 2, 2}, {1009, 1012, 1013}, "19"},
  };
  std::vector<std::string> topics;
  for (const auto& each : views) {
    SCOPED_TRACE(each.view);
    main.sent.clear();
    (filePage.*each.show)();
    EXPECT_EQ(filePage.m_nView, each.view);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Panels()[i]->GetSize(), each.sizes[i]) << i;
      EXPECT_EQ(Place(*Panels()[i]), Placeholder(each.places[i])) << i;
    }
    EXPECT_TRUE(main.of(1525).empty());
    HELPINFO info{};
    info.cbSize = sizeof info;
    filePage.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    topics.push_back(each.topic);
    EXPECT_EQ(center::pages::testing::helpTopicsOpened(), topics);
    if (each.view == 3) EXPECT_EQ(galleryPicture(main.m_hWnd, "center-file-main-page-third-view"), std::vector<std::string>{});
  }
  // A view the page never takes has no help.
  filePage.m_nView = 1;
  filePage.ShowPageHelp();
  EXPECT_EQ(center::pages::testing::helpTopicsOpened(), topics);
  filePage.ShowAllPanels();
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-file-main-page"), std::vector<std::string>{});
}

// Each activation asks the main window how many files are chosen: Open
// needs exactly one, the copy panel's print at least one, the task links
// for one picture at most one.
TEST_F(FileMainPageTest, EachActivationHandsTheChosenFilesCountToThePanels) {
  const struct {
    int count;
    bool open, print, singlePicture;
  } cases[] = {{2, false, true, false}, {0, false, false, true}, {1, true, true, true}, {5, false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    main.selectedFiles = c.count;
    ShowFilePage();
    EXPECT_EQ(filePage.GetOpenWithPanel()->m_openButton.IsWindowEnabled() != FALSE, c.open);
    EXPECT_EQ(filePage.GetOpenWithPanel()->m_applicationList.IsWindowEnabled() != FALSE, c.open);
    EXPECT_EQ(filePage.GetCopyPanel()->m_copyButton.IsWindowEnabled() != FALSE, c.print);
    TaskLinksListDlg& links = filePage.GetTaskLinksPanel()->GetList();
    EXPECT_EQ(links.IsSeveralFilesSelected() == 0, c.singlePicture);
    EXPECT_EQ(links.Link(TaskLinksListDlg::kResizeLink)->IsWindowEnabled() != FALSE, c.singlePicture);
    EXPECT_TRUE(links.Link(TaskLinksListDlg::kTemplateRepeatLink)->IsWindowEnabled());
  }
  // The main dialog's report of a new count reaches the panels the same way.
  filePage.OnSelectionCountChanged(1);
  EXPECT_TRUE(filePage.GetOpenWithPanel()->m_openButton.IsWindowEnabled());
  EXPECT_TRUE(filePage.GetTaskLinksPanel()->GetList().Link(TaskLinksListDlg::kResizeLink)->IsWindowEnabled());
}

}  // namespace

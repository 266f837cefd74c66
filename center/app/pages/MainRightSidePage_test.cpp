// The main right side page in a right-side sheet: its three panels laid out
// on the placeholders of its template, the four views with their sizes,
// messages and help topics, and the scan settings of the panel in front.
#include "center/app/pages/MainRightSidePage.h"

#include "center/app/pages/testing/PageHost.h"
#include "platform/user/testing/Gallery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using center::pages::testing::PageHost;
using center::pages::testing::Sent;
using platform::user::testing::galleryPicture;

class MainPageTest : public PageHost {
 protected:
  void SetUp() override {
    PageHost::SetUp();
    CreateSheet();
    ASSERT_TRUE(mainPage.m_hWnd != nullptr);
  }
  CRect Placeholder(int id) { return PlaceInPage(*mainPage.GetDlgItem(id), mainPage); }
  CRect Place(CWnd& panel) { return PlaceInPage(panel, mainPage); }
};

TEST_F(MainPageTest, AfterItsStartThePageShowsAllPanelsAtTheirMiddleRectanglesWithoutAMessage) {
  EXPECT_EQ(mainPage.m_nView, 4);
  EXPECT_EQ(mainPage.m_nPageKind, 3);
  EXPECT_EQ(mainPage.GetScanPanel().GetSize(), 2);
  EXPECT_EQ(mainPage.GetCopyPanel()->GetSize(), 2);
  EXPECT_EQ(mainPage.GetTaskLinksPanel().GetSize(), 2);
  EXPECT_EQ(Place(mainPage.GetScanPanel()), Placeholder(1009));
  EXPECT_EQ(Place(*mainPage.GetCopyPanel()), Placeholder(1012));
  EXPECT_EQ(Place(mainPage.GetTaskLinksPanel()), Placeholder(1013));
  EXPECT_EQ(mainPage.GetCopyPanel()->GetPanelMode(), 1);
  EXPECT_EQ(mainPage.GetTaskLinksPanel().IsFileView(), 0);
  EXPECT_TRUE(main.of(1525).empty());
  // Tab goes on into the panels.
  EXPECT_TRUE(mainPage.GetExStyle() & WS_EX_CONTROLPARENT);
  for (CWnd* panel : {static_cast<CWnd*>(&mainPage.GetScanPanel()), static_cast<CWnd*>(mainPage.GetCopyPanel()),
                      static_cast<CWnd*>(&mainPage.GetTaskLinksPanel())}) {
    EXPECT_TRUE(panel->GetStyle() & WS_TABSTOP);
    EXPECT_TRUE(panel->GetExStyle() & WS_EX_CONTROLPARENT);
  }
}

// Each view: the panels' sizes and rectangles, the message to the main
// window and the help topic.
TEST_F(MainPageTest, EachViewSizesThePanelsTellsTheMainWindowAndHasItsHelpTopic) {
  const struct {
    void (MainRightSidePage::*show)();
    int view;
    int sizes[3];
    int places[3];
    WPARAM message;
    const char* topic;
  } views[] = {
      {&MainRightSidePage::ShowScanPanel, 1, {1, 3, 3}, {1007, 1011, 1015}, 0, "7"},
      {&MainRightSidePage::ShowCopyPanel, 2, {3, 1, 3}, {1008, 1010, 1015}, 1, "8"},
      {&MainRightSidePage::ShowThirdPanel, 3, {3, 4, 1}, {1008, 1016, 1014}, 0, "9"},
      {&MainRightSidePage::ShowAllPanels, 4, {2, 2, 2}, {1009, 1012, 1013}, 0, "6"},
  };
  std::vector<std::string> topics;
  for (const auto& each : views) {
    SCOPED_TRACE(each.view);
    main.sent.clear();
    (mainPage.*each.show)();
    EXPECT_EQ(mainPage.m_nView, each.view);
    CGUIExpandWnd* panels[] = {&mainPage.GetScanPanel(), mainPage.GetCopyPanel(), &mainPage.GetTaskLinksPanel()};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(panels[i]->GetSize(), each.sizes[i]) << i;
      EXPECT_EQ(Place(*panels[i]), Placeholder(each.places[i])) << i;
    }
    EXPECT_EQ(main.of(1525), (std::vector<Sent>{{1525, each.message, 0}}));
    // The help key on the page.
    HELPINFO info{};
    info.cbSize = sizeof info;
    mainPage.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    topics.push_back(each.topic);
    EXPECT_EQ(center::pages::testing::helpTopicsOpened(), topics);
    if (each.view == 3) EXPECT_EQ(galleryPicture(main.m_hWnd, "center-main-right-page-third-view"), std::vector<std::string>{});
  }
  EXPECT_EQ(galleryPicture(main.m_hWnd, "center-main-right-page"), std::vector<std::string>{});
}

TEST_F(MainPageTest, TheCopyViewAnswersTheCopyPanelsIntentTheOthersKeepTheCallers) {
  // A black-and-white photo on the scan panel: grey at 200 dots per inch.
  mainPage.GetScanPanel().SendMessage(WM_COMMAND, MAKEWPARAM(2156, BN_CLICKED), 0);
  // A black-and-white document at the copy panel's best quality: 600 dots per inch.
  CopyToControlDlg& copy = *mainPage.GetCopyPanel();
  copy.m_contentType.SetCurSel(2);
  copy.SendMessage(WM_COMMAND, MAKEWPARAM(CopyToControlDlg::kContentType, CBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(copy.m_contentType.m_hWnd));
  copy.SendMessage(WM_COMMAND, MAKEWPARAM(CopyToControlDlg::kQuality3, BN_CLICKED), 0);
  const struct {
    void (MainRightSidePage::*show)();
    int intent, colour, resolution;
  } views[] = {
      {&MainRightSidePage::ShowScanPanel, -7, 1, 200},
      {&MainRightSidePage::ShowCopyPanel, 2, 0, 600},
      {&MainRightSidePage::ShowThirdPanel, -7, 1, 200},
      {&MainRightSidePage::ShowAllPanels, -7, 1, 200},
  };
  for (const auto& each : views) {
    (mainPage.*each.show)();
    int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
    AIO_SCAN_AREA area{};
    mainPage.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
    EXPECT_EQ(intent, each.intent) << mainPage.m_nView;
    EXPECT_EQ(colour, each.colour) << mainPage.m_nView;
    EXPECT_EQ(resolution, each.resolution) << mainPage.m_nView;
  }
}

}  // namespace

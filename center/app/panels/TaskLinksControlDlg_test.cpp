// The task links panel as a person meets it on the right-side sheet's main
// pages: the links an edition and a page hold (and how the others close up
// the gaps), the page each link opens with its usage event, the header's
// views (also for a network device), scrolling, the keyboard among the
// links, the printer's paper and the file view's chosen files.
#include "center/app/panels/TaskLinksControlDlg.h"

#include "center/app/panels/testing/CopyPanelHost.h"
#include "center/app/panels/testing/CopyPanelTesting.h"
#include "center/app/testing/LibraryLanguage.h"
#include "center/testing/CenterResources.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using center::panels::testing::CopyPanelHostRun;
using center::panels::testing::editionOptions;
using center::panels::testing::on;
using center::panels::testing::usageEvents;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using L = TaskLinksListDlg;

constexpr short kA4 = 9, kA5 = 11, kLetter = 1;
constexpr UINT kNoScroll = 99;

// The ids of the list's headings and links, in no order.
const int kListIds[] = {L::kPrintHeading,  L::kSendHeading,    L::kEditHeading,       L::kScanHeading,
                        L::kResizeLink,    L::kPosterLink,     L::kTemplateRepeatLink, L::kNupLink,
                        L::kFirstSendLink, L::kSecondSendLink, L::kModifyImageLink,   L::kEditTextLink,
                        L::kScanFileLink,  L::kMultiPhotoLink, L::kScanToDocMgrLink};

class TaskLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    center::panels::testing::useControlsCodePage();
    center::panels::testing::setPrinterDevMode(kLetter, -2, 0);
  }
  void TearDown() override {
    run.reset();
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    GetDevModeHolder().SetScanDeviceInfo({});
  }
  // The host with the real sheets; in the file view the sheet's page 1
  // shown with its task links panel expanded.
  void Start(std::vector<ui::testing::Option> options = {}, bool fileView = false) {
    edition = std::make_unique<ui::testing::OptionLibrary>("pnqtjswr.dll", editionOptions(std::move(options)));
    run = std::make_unique<CopyPanelHostRun>(true);
    ASSERT_TRUE(run->ready());
    ASSERT_TRUE(ui.waitUntil([&] { return ui.isVisible(run->window()); }));
    // The main page over the whole sheet, as the main dialog's first
    // ShowPage leaves it.
    run->onHost([&] {
      CRect sheet;
      Sheet().GetClientRect(&sheet);
      Sheet().m_mainPage.MoveWindow(0, 0, sheet.Width(), sheet.Height(), TRUE);
    });
    fileView_ = fileView;
    if (fileView) {
      run->onHost([&] {
        run->host().fileView = TRUE;
        Sheet().ShowPage(RightSidePropSheet::kFileMainPage);
        Sheet().ShowThirdPanel();
      });
    }
    template_ = run->ask<std::map<int, CRect>>([&] { return TemplatePlaces(); });
  }
  RightSidePropSheet& Sheet() { return *run->host().m_rightSheet; }
  TaskLinksControlDlg& Panel() {
    return fileView_ ? *Sheet().m_fileMainPage.GetTaskLinksPanel() : Sheet().m_mainPage.GetTaskLinksPanel();
  }
  TaskLinksListDlg& List() { return Panel().GetList(); }
  HWND Item(int id) { return ::GetDlgItem(List().m_hWnd, id); }
  int Active() { return run->ask<int>([&] { return Sheet().GetActiveIndex(); }); }
  int Pos() { return run->ask<int>([&] { return List().GetScrollOffset(); }); }
  int ClientHeight() {
    return run->ask<int>([&] {
      CRect client;
      List().GetClientRect(&client);
      return client.Height();
    });
  }
  int MaxScroll() {
    return run->ask<int>([&] {
      CRect client;
      List().GetClientRect(&client);
      return List().GetContentHeight() - client.Height() - 15;
    });
  }
  void Scroll(UINT code, int position = 0) {
    run->onHost([&] { List().SendMessage(WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)), 0); });
  }
  // The places of the list's controls in the list (on the host's thread).
  std::map<int, CRect> PlacesNow() {
    std::map<int, CRect> places;
    for (int id : kListIds) {
      CRect place;
      ::GetWindowRect(Item(id), &place);
      List().ScreenToClient(&place);
      places[id] = place;
    }
    return places;
  }
  // Where the template puts them: a list of the same template, untouched.
  std::map<int, CRect> TemplatePlaces() {
    TaskLinksListDlg fresh;
    fresh.Create(TaskLinksListDlg::kTemplate, &Panel());
    std::map<int, CRect> places;
    for (int id : kListIds) {
      CRect place;
      fresh.GetDlgItem(id)->GetWindowRect(&place);
      fresh.ScreenToClient(&place);
      places[id] = place;
    }
    fresh.DestroyWindow();
    return places;
  }
  // The headings and links shown, from the top down (scrolled to the top).
  std::vector<int> Shown() {
    Scroll(SB_THUMBPOSITION, 0);
    auto places = run->ask<std::map<int, CRect>>([&] { return PlacesNow(); });
    std::vector<std::pair<int, int>> shown;
    for (int id : kListIds)
      if (ui.isVisible(Item(id))) shown.push_back({places[id].top, id});
    std::sort(shown.begin(), shown.end());
    std::vector<int> ids;
    for (auto& each : shown) ids.push_back(each.second);
    return ids;
  }
  int Top(int id) {
    return run->ask<int>([&] {
      CRect place;
      ::GetWindowRect(Item(id), &place);
      List().ScreenToClient(&place);
      return place.top;
    });
  }
  // Brings the link into the list's view as the scroll bar's thumb would,
  // then clicks on its picture.
  void ClickLink(int id) {
    run->onHost([&] {
      CRect place, client;
      ::GetWindowRect(Item(id), &place);
      List().ScreenToClient(&place);
      List().GetClientRect(&client);
      if (place.top < 0 || place.bottom > client.bottom)
        List().SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, List().GetScrollOffset() + place.top - 2), 0);
    });
    ASSERT_TRUE(ui.clickAt(Item(id), POINT{10, 10})) << id;
  }
  void Repaint() {
    run->onHost([&] {
      List().Invalidate(TRUE);
      List().UpdateWindow();
    });
  }

  UiDriver ui;
  std::unique_ptr<ui::testing::OptionLibrary> edition;
  std::unique_ptr<CopyPanelHostRun> run;
  bool fileView_ = false;
  std::map<int, CRect> template_;
};

// ------------------------------------------------------------ the link table

TEST_F(TaskLinksTest, TheMainPageHoldsTheLinksOfItsEditionInTheirOrder) {
  const int kEveryGroup[] = {L::kPrintHeading, L::kResizeLink, L::kPosterLink, L::kTemplateRepeatLink};
  struct Case {
    const char* name;
    std::vector<ui::testing::Option> options;
    std::vector<int> afterPrintGroup;  // after the print heading's first three links
    std::string firstSend, secondSend;  // the texts of controls 2100 and 2101
    std::string title;
  };
  const Case cases[] = {
      {"the plain edition",
       {},
       {L::kSendHeading, L::kFirstSendLink, L::kSecondSendLink, L::kScanHeading, L::kScanFileLink, L::kMultiPhotoLink,
        L::kEditHeading, L::kEditTextLink, L::kModifyImageLink},
       "E-mail a photo",
       "Scan and fax a page",
       "More Things to Do"},
      {"multi-up copies and faxes printed",
       {on("IDO_AIOMULTIUPCOPYTASK"), on("IDO_PRINTTOFAX")},
       {L::kNupLink, L::kSendHeading, L::kFirstSendLink, L::kSecondSendLink, L::kScanHeading, L::kScanFileLink,
        L::kMultiPhotoLink, L::kEditHeading, L::kEditTextLink, L::kModifyImageLink},
       "E-mail a photo",
       "Send a fax",
       "More Things to Do"},
      {"scan to PDF",
       {on("IDO_AIO_SCANTOPDF")},
       {L::kSendHeading, L::kFirstSendLink, L::kSecondSendLink, L::kScanHeading, L::kScanFileLink, L::kMultiPhotoLink,
        L::kScanToDocMgrLink, L::kEditHeading, L::kEditTextLink, L::kModifyImageLink},
       "E-mail a photo",
       "Scan and fax a page",
       "More Things to Do"},
      {"VSI only",
       {on("IDO_AIO_VSIONLY")},
       {L::kSendHeading, L::kFirstSendLink, L::kSecondSendLink, L::kScanHeading, L::kScanFileLink, L::kMultiPhotoLink,
        L::kEditHeading, L::kModifyImageLink},
       "E-mail a photo",
       "Scan and fax a page",
       "More Things to Do"},
      // The fax link takes the first control, the e-mail link the second.
      {"shared folders",
       {on("IDO_SMBTARGET"), on("IDO_PRINTTOFAX")},
       {L::kSendHeading, L::kFirstSendLink, L::kSecondSendLink, L::kScanHeading, L::kScanFileLink, L::kMultiPhotoLink,
        L::kEditHeading, L::kEditTextLink, L::kModifyImageLink},
       "Fax a page",
       "E-mail or share a photo",
       "Tasks and Sharing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.options);
    std::vector<int> expected(std::begin(kEveryGroup), std::end(kEveryGroup));
    expected.insert(expected.end(), c.afterPrintGroup.begin(), c.afterPrintGroup.end());
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(ui.text(Item(L::kFirstSendLink)), c.firstSend);
    EXPECT_EQ(ui.text(Item(L::kSecondSendLink)), c.secondSend);
    EXPECT_EQ(ui.text(::GetDlgItem(Panel().m_hWnd, TaskLinksControlDlg::kTitleLink)), c.title);
    // A link left out is out of the keyboard's way too.
    for (int id : kListIds) {
      if (std::find(expected.begin(), expected.end(), id) != expected.end()) continue;
      if (id == L::kScanHeading) continue;
      EXPECT_FALSE(ui.isEnabled(Item(id))) << id;
      EXPECT_FALSE(::GetWindowLongA(Item(id), GWL_STYLE) & WS_TABSTOP) << id;
    }
    run.reset();
  }
}

// A resource library of Japanese names the fax link for a scanned page
// even where faxes are printed, on both pages and in either send order;
// the link still opens the fax page.
TEST_F(TaskLinksTest, AJapaneseResourceLibraryNamesTheFaxLinkForAScannedPage) {
  struct Case {
    const char* language;
    std::vector<ui::testing::Option> options;
    bool fileView;
    std::string firstSend, secondSend;  // the texts of controls 2100 and 2101
  };
  const Case cases[] = {
      {"japanese", {on("IDO_PRINTTOFAX")}, false, "E-mail a photo", "Scan and fax a page"},
      {"JAPANESE", {on("IDO_PRINTTOFAX")}, false, "E-mail a photo", "Scan and fax a page"},
      {"Japanese", {on("IDO_PRINTTOFAX")}, true, "E-mail a photo", "Scan and fax a page"},
      {"japanese", {}, false, "E-mail a photo", "Scan and fax a page"},
      {"japanese", {on("IDO_SMBTARGET"), on("IDO_PRINTTOFAX")}, false, "Scan and fax a page", "E-mail or share a photo"},
      // Other languages keep the printed fax's text.
      {"english", {on("IDO_PRINTTOFAX")}, false, "E-mail a photo", "Send a fax"},
      {"korean", {on("IDO_PRINTTOFAX")}, true, "E-mail a photo", "Send a fax"},
      {"japanese-x", {on("IDO_PRINTTOFAX")}, false, "E-mail a photo", "Send a fax"},
      {"english", {on("IDO_SMBTARGET"), on("IDO_PRINTTOFAX")}, false, "Fax a page", "E-mail or share a photo"},
  };
  // Held here, the library is the module the host's thread loads again.
  center::testing::CenterResources resources;
  ASSERT_NE(resources.module(), nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.fileView ? " file view" : " main page") + " " +
                 std::to_string(c.options.size()) + " options");
    center::app::testing::LibraryLanguage language(resources.module(), c.language);
    ASSERT_TRUE(language.made());
    Start(c.options, c.fileView);
    EXPECT_EQ(ui.text(Item(L::kFirstSendLink)), c.firstSend);
    EXPECT_EQ(ui.text(Item(L::kSecondSendLink)), c.secondSend);
    const int fax = c.firstSend == "E-mail a photo" ? L::kSecondSendLink : L::kFirstSendLink;
    center::panels::testing::forgetUsageEvents();
    ClickLink(fax);
    EXPECT_EQ(Active(), 8);
    EXPECT_EQ(usageEvents(), std::vector<int>{28693});
    run.reset();
  }
}

// What moves where: the links below the N-up link close up by its height,
// the edit group comes under the scan group (a heading's height below the
// PDF link's place), and without the text link the photo link takes its
// place.
TEST_F(TaskLinksTest, TheLinksLeftOutLeaveNoGaps) {
  Start({on("IDO_AIO_VSIONLY")});
  const int nupHeight = template_[L::kNupLink].Height();
  EXPECT_EQ(Top(L::kSendHeading), template_[L::kSendHeading].top - nupHeight);
  EXPECT_EQ(Top(L::kMultiPhotoLink), template_[L::kMultiPhotoLink].top - nupHeight);
  const int editTop = template_[L::kScanToDocMgrLink].top - nupHeight + template_[L::kScanHeading].Height();
  EXPECT_EQ(Top(L::kEditHeading), editTop);
  EXPECT_EQ(Top(L::kModifyImageLink),
            template_[L::kModifyImageLink].top - template_[L::kEditTextLink].Height() - nupHeight -
                (template_[L::kEditHeading].top - nupHeight - editTop));
  // The drawn place follows the window: a click lands on the moved link.
  const CRect drawn = run->ask<CRect>([&] { return List().Link(L::kModifyImageLink)->GetControlRect(); });
  EXPECT_EQ(drawn.top, Top(L::kModifyImageLink));
}

TEST_F(TaskLinksTest, TheFileViewHoldsThePrintSendAndEditLinksWithItsOwnTexts) {
  const struct {
    bool threeD;
    std::vector<int> shown;
  } cases[] = {
      {false,
       {L::kPrintHeading, L::kResizeLink, L::kPosterLink, L::kTemplateRepeatLink, L::kSendHeading, L::kFirstSendLink,
        L::kSecondSendLink, L::kEditHeading, L::kEditTextLink, L::kModifyImageLink}},
      {true,
       {L::kPrintHeading, L::kResizeLink, L::kPosterLink, L::kTemplateRepeatLink, L::kNupLink, L::kSendHeading,
        L::kFirstSendLink, L::kSecondSendLink, L::kEditHeading, L::kEditTextLink, L::kModifyImageLink}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.threeD ? "3D" : "no 3D");
    std::vector<ui::testing::Option> options = {on("IDO_AIOMULTIUPCOPYTASK"), on("IDO_AIO_SCANTOPDF")};
    if (c.threeD) options.push_back(on("IDO_AIO_3DPRINT_SUPPORT"));
    Start(options, true);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(ui.text(Item(L::kTemplateRepeatLink)), "Make a photo album");
    if (c.threeD) EXPECT_EQ(ui.text(Item(L::kNupLink)), "Make a 3D picture");
    // Without the 3D link everything below it moves up by its height; the
    // edit group takes the scan heading's place.
    const int shift = c.threeD ? 0 : template_[L::kNupLink].Height();
    EXPECT_EQ(Top(L::kSendHeading), template_[L::kSendHeading].top - shift);
    EXPECT_EQ(Top(L::kEditHeading), template_[L::kScanHeading].top - shift);
    run.reset();
  }
}

// ------------------------------------------------------------ the pages

TEST_F(TaskLinksTest, EachLinkOpensItsPageWithItsUsageEvent) {
  struct Case {
    int id;
    int page;
    int usage;
  };
  const struct {
    const char* name;
    std::vector<ui::testing::Option> options;
    bool fileView;
    std::vector<Case> links;
  } views[] = {
      {"the main page",
       {on("IDO_AIOMULTIUPCOPYTASK"), on("IDO_AIO_SCANTOPDF")},
       false,
       {{L::kResizeLink, 3, 28688},
        {L::kPosterLink, 2, 28691},
        {L::kTemplateRepeatLink, 11, 28690},
        {L::kNupLink, 9, 28697},
        {L::kFirstSendLink, 4, 28692},
        {L::kSecondSendLink, 8, 28693},
        {L::kModifyImageLink, 5, 28696},
        {L::kEditTextLink, 6, 28695},
        {L::kScanFileLink, 7, 28694},
        {L::kMultiPhotoLink, 12, 28698},
        {L::kScanToDocMgrLink, 14, 28699}}},
      {"the file view",
       {on("IDO_AIO_3DPRINT_SUPPORT")},
       true,
       {{L::kTemplateRepeatLink, 10, 28689}, {L::kNupLink, 13, 28700}, {L::kResizeLink, 3, 28688}}},
      // The e-mail and fax links change places, each with its own page.
      {"shared folders", {on("IDO_SMBTARGET")}, false, {{L::kFirstSendLink, 8, 28693}, {L::kSecondSendLink, 4, 28692}}},
  };
  for (const auto& view : views) {
    SCOPED_TRACE(view.name);
    Start(view.options, view.fileView);
    const int home = view.fileView ? RightSidePropSheet::kFileMainPage : RightSidePropSheet::kMainPage;
    center::panels::testing::forgetUsageEvents();
    std::vector<int> usage;
    for (const Case& link : view.links) {
      SCOPED_TRACE(link.id);
      ASSERT_EQ(Active(), home);
      ClickLink(link.id);
      EXPECT_EQ(Active(), link.page);
      usage.push_back(link.usage);
      EXPECT_EQ(usageEvents(), usage);
      run->onHost([&] { Sheet().ShowPage(home); });
    }
    run.reset();
  }
}

// The title and expand links: expanded from the middle and the collapsed
// sizes, all panels from the expanded one; a network device keeps the
// third panel but never gives the space back.
TEST_F(TaskLinksTest, TheHeaderExpandsThePanelAndGivesTheSpaceBackUnlessTheDeviceScansOnTheNetwork) {
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "network device" : "local device");
    AIO_SCAN_DEVICE_INFO device{};
    device.bNetwork = network ? 1 : 0;
    GetDevModeHolder().SetScanDeviceInfo(device);
    Start({on("IDO_AIO_NETWORKSCANNING_SUPPORT")});
    HWND title = ::GetDlgItem(Panel().m_hWnd, TaskLinksControlDlg::kTitleLink);
    HWND expand = ::GetDlgItem(Panel().m_hWnd, TaskLinksControlDlg::kExpandLink);
    auto view = [&] { return run->ask<int>([&] { return Sheet().m_mainPage.m_nView; }); };
    EXPECT_EQ(run->ask<int>([&] { return Panel().GetPanelSize(); }), 2);
    EXPECT_FALSE(ui.isVisible(expand));
    ASSERT_TRUE(ui.clickAt(title, POINT{22, 8}));
    EXPECT_EQ(view(), 3);
    EXPECT_EQ(run->ask<int>([&] { return Panel().GetPanelSize(); }), 1);
    ASSERT_TRUE(ui.clickAt(title, POINT{22, 8}));
    EXPECT_EQ(view(), network ? 3 : 4);
    // Collapsed: the expand link in the list's stead.
    run->onHost([&] { Sheet().m_mainPage.ShowScanPanel(); });
    EXPECT_EQ(run->ask<int>([&] { return Panel().GetPanelSize(); }), 3);
    EXPECT_TRUE(ui.isVisible(expand));
    EXPECT_FALSE(ui.isVisible(List().m_hWnd));
    EXPECT_EQ(ui.text(expand), "Show the tasks");
    ASSERT_TRUE(ui.clickAt(expand, POINT{24, 8}));
    EXPECT_EQ(view(), 3);
    EXPECT_TRUE(ui.isVisible(List().m_hWnd));
    // Enter on the title: the same as its click.
    ASSERT_TRUE(ui.focusOn(title));
    ASSERT_TRUE(ui.pressKey(title, VK_RETURN));
    EXPECT_EQ(view(), network ? 3 : 4);
    run.reset();
  }
}

// The list fills the section below the title at every size but the
// collapsed one.
TEST_F(TaskLinksTest, TheListFillsTheSectionBelowTheTitle) {
  Start();
  for (int size : {2, 1}) {
    SCOPED_TRACE(size);
    run->onHost([&] { Panel().SetPanelSize(size); });
    const auto [list, section, title, place] = run->ask<std::array<CRect, 4>>([&] {
      std::array<CRect, 4> rects;
      List().GetWindowRect(&rects[0]);
      Panel().ScreenToClient(&rects[0]);
      Panel().GetClientRect(&rects[1]);
      Panel().m_titleLink.GetWindowRect(&rects[2]);
      Panel().ScreenToClient(&rects[2]);
      Panel().m_listPlace.GetWindowRect(&rects[3]);
      Panel().ScreenToClient(&rects[3]);
      return rects;
    });
    EXPECT_EQ(list.top, title.bottom + 5);
    EXPECT_EQ(list.Height(), section.bottom - title.bottom - 6);
    EXPECT_EQ(list.left, place.left);
    EXPECT_EQ(list.Width(), place.Width());
  }
  // The list expanded as the program shows it: the scan and copy panels
  // collapsed out of its way rather than left under it.
  run->onHost([&] { Sheet().m_mainPage.ShowThirdPanel(); });
  EXPECT_EQ(run->ask<int>([&] { return Panel().GetPanelSize(); }), 1);
  EXPECT_EQ(galleryPicture(run->window(), "center-task-links-panel"), std::vector<std::string>{});
}

// ------------------------------------------------------------ scrolling

TEST_F(TaskLinksTest, PagesStopAtTheEndAndAtTheTopLinesStepBy35AndTheWheelsAmountIsBounded) {
  Start({on("IDO_AIOMULTIUPCOPYTASK"), on("IDO_AIO_SCANTOPDF")});
  const int page = ClientHeight();
  const int max = MaxScroll();
  ASSERT_GT(max, 2 * 35) << "the middle size shows a part of the links";
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ASSERT_TRUE(::GetScrollInfo(List().m_hWnd, SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, run->ask<int>([&] { return List().GetContentHeight(); }) - 15);
  EXPECT_EQ(static_cast<int>(info.nPage), page);

  const int before = Top(L::kResizeLink);
  int expected = 0;
  const struct {
    UINT code;
    int position;
  } steps[] = {{SB_LINEUP, 0},    {SB_LINEDOWN, 0},   {SB_LINEDOWN, 0},   {SB_PAGEDOWN, 0}, {SB_PAGEDOWN, 0},
               {SB_PAGEDOWN, 0},  {SB_PAGEDOWN, 0},   {SB_LINEDOWN, 0},   {L::kScrollByAmount, 30},
               {L::kScrollByAmount, -30}, {SB_PAGEUP, 0}, {SB_PAGEUP, 0}, {SB_PAGEUP, 0}, {SB_PAGEUP, 0},
               {L::kScrollByAmount, -30}, {SB_THUMBPOSITION, 40}, {L::kScrollByAmount, -30},
               {L::kScrollByAmount, -30}, {9, 0}};
  for (const auto& step : steps) {
    switch (step.code) {
      case SB_LINEUP: expected -= std::min(expected, 35); break;
      case SB_LINEDOWN: expected += std::max(0, std::min(max - expected, 35)); break;
      case SB_PAGEUP: expected -= std::min(expected, page); break;
      case SB_PAGEDOWN: expected += std::max(0, std::min(max - expected, page)); break;
      case SB_THUMBPOSITION: expected = step.position; break;
      case L::kScrollByAmount:
        expected += step.position < 0 ? -std::min(-step.position, expected) : std::max(0, std::min(step.position, max - expected));
        break;
      default: break;
    }
    Scroll(step.code, step.position);
    EXPECT_EQ(Pos(), expected) << step.code << " " << step.position;
    EXPECT_GE(Pos(), 0);
    EXPECT_LE(Pos(), std::max(max, 40));
    // The links' windows and their drawn places move together.
    EXPECT_EQ(Top(L::kResizeLink), before - expected);
    EXPECT_EQ(run->ask<int>([&] { return List().Link(L::kResizeLink)->GetControlRect().top; }), before - expected);
  }
  // Page down from the top ends exactly at the end, page up exactly at 0.
  Scroll(SB_THUMBPOSITION, max - 5);
  Scroll(SB_PAGEDOWN);
  EXPECT_EQ(Pos(), max);
  Scroll(SB_THUMBPOSITION, 5);
  Scroll(SB_PAGEUP);
  EXPECT_EQ(Pos(), 0);
  run->onHost([&] { List().ScrollStep(1); });
  EXPECT_EQ(Pos(), 35);
  run->onHost([&] { List().ScrollStep(7); });
  EXPECT_EQ(Pos(), 35);
  run->onHost([&] { List().ScrollStep(0); });
  EXPECT_EQ(Pos(), 0);
}

// ------------------------------------------------------------ keyboard

TEST_F(TaskLinksTest, KeysScrollByLinesAndAtTheCycleEndsByPagesAndEnterOrSpaceOpenTheFocusedLink) {
  Start({on("IDO_AIOMULTIUPCOPYTASK"), on("IDO_AIO_SCANTOPDF")});
  const int page = ClientHeight();
  const int max = MaxScroll();
  const int middle = max / 2;
  ASSERT_GE(middle, 35);
  ASSERT_LE(middle + 35, max);
  const struct {
    int focus;
    UINT key;
    std::vector<UINT> modifiers;
    UINT code;
  } cases[] = {
      {L::kResizeLink, VK_DOWN, {}, SB_LINEDOWN},
      {L::kResizeLink, VK_UP, {}, SB_LINEUP},
      {L::kTemplateRepeatLink, VK_DOWN, {}, SB_PAGEUP},
      {L::kTemplateRepeatLink, VK_UP, {}, SB_PAGEDOWN},
      {L::kModifyImageLink, VK_UP, {}, SB_PAGEDOWN},
      {L::kTemplateRepeatLink, VK_TAB, {VK_SHIFT}, SB_PAGEUP},
      {L::kPosterLink, VK_TAB, {VK_SHIFT}, SB_LINEUP},
      {L::kModifyImageLink, VK_TAB, {VK_SHIFT}, SB_LINEUP},
      {L::kPosterLink, VK_TAB, {}, SB_LINEDOWN},
      {L::kModifyImageLink, VK_TAB, {}, SB_PAGEUP},
      {L::kPosterLink, VK_ESCAPE, {}, kNoScroll},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.focus) + " key " + std::to_string(c.key));
    Scroll(SB_THUMBPOSITION, middle);
    ASSERT_TRUE(ui.focusOn(Item(c.focus)));
    ASSERT_EQ(Pos(), middle);
    ASSERT_TRUE(ui.pressKey(Item(c.focus), c.key, c.modifiers));
    int expected = middle;
    if (c.code == SB_LINEDOWN) expected = std::min(max, middle + 35);
    if (c.code == SB_LINEUP) expected = middle - 35;
    if (c.code == SB_PAGEUP) expected = middle - std::min(page, middle);
    if (c.code == SB_PAGEDOWN) expected = middle + std::max(0, std::min(page, max - middle));
    EXPECT_EQ(Pos(), expected);
    EXPECT_EQ(Active(), RightSidePropSheet::kMainPage);
  }
  // Tab from the panel's title goes on into the links.
  HWND title = ::GetDlgItem(Panel().m_hWnd, TaskLinksControlDlg::kTitleLink);
  ASSERT_TRUE(ui.focusOn(title));
  ASSERT_TRUE(ui.pressKey(title, VK_TAB));
  EXPECT_TRUE(::IsChild(List().m_hWnd, ui.focus(title))) << ::GetDlgCtrlID(ui.focus(title));
  center::panels::testing::forgetUsageEvents();
  for (const auto& [id, key, target] : {std::tuple{L::kPosterLink, VK_RETURN, 2}, std::tuple{L::kResizeLink, VK_SPACE, 3}}) {
    run->onHost([&] { Sheet().ShowPage(RightSidePropSheet::kMainPage); });
    ASSERT_TRUE(ui.focusOn(Item(id)));
    ASSERT_TRUE(ui.pressKey(Item(id), key));
    EXPECT_EQ(Active(), target);
  }
  EXPECT_EQ(usageEvents(), (std::vector<int>{28691, 28688}));
}

// ------------------------------------------------------------ enabling

// Posters and repeated photos are printed on Letter or A4 only; the next
// paint follows the printer's paper both ways.
TEST_F(TaskLinksTest, OtherPaperThanLetterOrA4DisablesThePosterAndRepeatLinksAtTheNextPaint) {
  for (bool fileView : {false, true}) {
    SCOPED_TRACE(fileView ? "file view" : "main page");
    Start({}, fileView);
    const struct {
      short paper;
      bool enabled;
    } papers[] = {{kA5, false}, {kLetter, true}, {kA4, true}, {258, false}, {296, true}};
    for (const auto& p : papers) {
      SCOPED_TRACE(p.paper);
      center::panels::testing::setPrinterDevMode(p.paper, -2, 0);
      Repaint();
      EXPECT_EQ(ui.isEnabled(Item(L::kPosterLink)), p.enabled);
      EXPECT_EQ(ui.isEnabled(Item(L::kTemplateRepeatLink)), fileView || p.enabled) << "the album link prints on any paper";
      EXPECT_TRUE(ui.isEnabled(Item(L::kResizeLink)));
    }
    // No printer settings at all: no poster.
    GetDevModeHolder().SetPrinterDevMode(nullptr);
    Repaint();
    EXPECT_FALSE(ui.isEnabled(Item(L::kPosterLink)));
    center::panels::testing::setPrinterDevMode(kLetter, -2, 0);
    run.reset();
  }
}

TEST_F(TaskLinksTest, SeveralChosenFilesDisableTheLinksForOnePicture) {
  Start({on("IDO_AIO_3DPRINT_SUPPORT"), on("IDO_AIO_PRINTKIOSK_SUPPORT")}, true);
  const int single[] = {L::kResizeLink, L::kModifyImageLink, L::kEditTextLink, L::kPosterLink, L::kNupLink};
  const int any[] = {L::kTemplateRepeatLink, L::kFirstSendLink, L::kSecondSendLink};
  for (int count : {2, 5, 1, 0, 3}) {
    SCOPED_TRACE(count);
    run->onHost([&] { List().OnSelectionCountChanged(count); });
    Repaint();
    for (int id : single) EXPECT_EQ(ui.isEnabled(Item(id)), count < 2) << id;
    for (int id : any) EXPECT_TRUE(ui.isEnabled(Item(id))) << id;
    EXPECT_EQ(run->ask<int>([&] { return List().IsSeveralFilesSelected(); }), count >= 2 ? 1 : 0);
  }
  // A click on a disabled link opens nothing.
  center::panels::testing::forgetUsageEvents();
  ui.clickAt(Item(L::kResizeLink), POINT{10, 10});
  EXPECT_EQ(Active(), RightSidePropSheet::kFileMainPage);
  EXPECT_TRUE(usageEvents().empty());
  // One file on A5 paper: the poster and 3D links stay off for the paper.
  center::panels::testing::setPrinterDevMode(kA5, -2, 0);
  run->onHost([&] { List().OnSelectionCountChanged(1); });
  EXPECT_FALSE(ui.isEnabled(Item(L::kPosterLink)));
  EXPECT_FALSE(ui.isEnabled(Item(L::kNupLink)));
  EXPECT_TRUE(ui.isEnabled(Item(L::kResizeLink)));
  EXPECT_EQ(galleryPicture(run->window(), "center-task-links-file-view"), std::vector<std::string>{});
}

}  // namespace

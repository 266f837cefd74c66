/*
 * Exercises the ink display, its gauges and the reorder program lookup through their public calls,
 * comparing the results with fixed picture numbers, class flags and paths. In the gauge tests an
 * INKINFO record is filled, handed over with SetInkInfo and spread over the gauges by
 * InitializeInkTanks; the outcome is read back with GetCurrentBmpID. The gauges are attached to
 * real windows, either created under a dialog-class parent or taken over from a dialog template.
 * Where a result depends on product options, an OptionLibrary has to be in scope before the
 * display is used. The older InkDisplay is tested with the same record type.
 */
#include "ui/util/CGUIInkDisplay.h"

#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "platform/user/testing/Gallery.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/InkDisplay.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::number;
using ui::testing::OptionLibrary;
using ui::testing::text;

TEST(CartridgeIdentity, EachIdentityHasItsKindAndClasses) {
  CGUIInkDisplay display;
  // The decimal ids are easier to check in hexadecimal: 50 is 0x32, black (3) with high yield (2);
  // 81 is 0x51, colour with low yield; 143 is 0x8F, where the digit F stands for generic. The ids
  // 0 and 51 (0x33) belong to no class: WhatIsIt reports the kind Invalid for them, yet
  // IsItInvalid and IsItValid are both expected to answer 0, unlike 16, which does count as
  // invalid.
  const struct {
    int id;
    CGUIInkTank::InkColor kind;
    const char* classes;  // black, CMY, ALTCMY, KCM, high, low, generic, missing, invalid, valid
  } cases[] = {
      {16, CGUIInkTank::Invalid, "0000000010"},   {32, CGUIInkTank::Missing, "0000000100"},
      {48, CGUIInkTank::Black, "1000000001"},     {49, CGUIInkTank::Black, "1000010001"},
      {50, CGUIInkTank::Black, "1000100001"},     {63, CGUIInkTank::GenericBlack, "1000001001"},
      {81, CGUIInkTank::Color, "0100010001"},     {95, CGUIInkTank::GenericColor, "0100001001"},
      {114, CGUIInkTank::Photo, "0001100001"},    {127, CGUIInkTank::GenericPhoto, "0001001001"},
      {129, CGUIInkTank::AltColor, "0110010001"}, {143, CGUIInkTank::GenericAltColor, "0110001001"},
      {0, CGUIInkTank::Invalid, "0000000000"},    {51, CGUIInkTank::Invalid, "0000000000"},
  };
  for (const auto& each : cases) {
    const int id = each.id;
    // Turns the answers into digits in the column order given at the classes field. A helper must
    // return exactly 0 or 1, since a 2 would appear as the digit 2 and fail the comparison. The
    // char conversions are explicit because a braced list does not accept narrowing from int.
    const std::string classes = {char('0' + display.IsItBlack(id)),     char('0' + display.IsItCMY(id)),
                                 char('0' + display.IsItALTCMY(id)),    char('0' + display.IsItKCM(id)),
                                 char('0' + display.IsItHighYield(id)), char('0' + display.IsItLowYield(id)),
                                 char('0' + display.IsItGeneric(id)),   char('0' + display.IsItMissing(id)),
                                 char('0' + display.IsItInvalid(id)),   char('0' + display.IsItValid(id))};
    EXPECT_EQ(display.WhatIsIt(id), each.kind) << id;
    EXPECT_EQ(classes, each.classes) << id;
  }
}

TEST(CartridgeIdentity, PositionsAndFlagsAreReadFromTheRecord) {
  INKINFO ink{};
  ink.iLogCartID1 = 50;  // black in the colour holder
  ink.iLogCartID2 = 80;  // colour in the black holder
  ink.iPhysCartID1 = 80;
  ink.iPhysCartID2 = 32;
  ink.iSavedCartID2 = 112;
  ink.iChangedCartCount2 = 1;
  ink.iCart1AlignRequired = 2;
  CGUIInkDisplay display;
  // The display holds a pointer to the record, so the record is declared before it and outlives
  // it.
  display.SetInkInfo(&ink, nullptr);
  EXPECT_EQ(display.GetCartID(CGUIInkDisplay::Saved, CGUIInkDisplay::SecondCart), 112);
  // CartIDType has no fixed underlying type; its highest enumerator, 2, takes two bits, so 3 is
  // the largest value the type can hold and the one usable here as an unknown type. An unknown
  // type or position gives id 0, which belongs to no class.
  EXPECT_EQ(display.GetCartID(static_cast<CGUIInkDisplay::CartIDType>(3), CGUIInkDisplay::FirstCart), 0);
  EXPECT_EQ(display.GetCartID(CGUIInkDisplay::Physical, static_cast<CGUIInkDisplay::CartPosition>(2)), 0);
  // The logical ids are black then colour, the reverse of what the holders expect, so they count
  // as swapped. The physical ids are colour then missing, and a missing cartridge in the second
  // place is not a swap.
  EXPECT_EQ(display.AreTheySwapped(CGUIInkDisplay::Logical), 1);
  EXPECT_EQ(display.AreTheySwapped(CGUIInkDisplay::Physical), 0);
  EXPECT_EQ(display.AreAnyMissing(CGUIInkDisplay::Physical), 1);
  EXPECT_EQ(display.AreAnyKCM(CGUIInkDisplay::Saved), 1);
  EXPECT_EQ(display.IsItWrongPosition(CGUIInkDisplay::Logical, static_cast<CGUIInkDisplay::CartPosition>(2)), 0);
  // The change count is set for the second cartridge alone, so the first answers 0 while the query
  // over both answers 1.
  EXPECT_EQ(display.IsChangeBitSet(CGUIInkDisplay::FirstCart), 0);
  EXPECT_EQ(display.AnyChangeBitSet(), 1);
  // The align value 2 on the first cartridge means optional alignment and must not count as
  // forced. The second cartridge's value stayed 0 from the initialiser, which reads as no
  // alignment.
  EXPECT_EQ(display.IsOptionalAlignSet(CGUIInkDisplay::FirstCart), 1);
  EXPECT_EQ(display.AnyForceAlignSet(), 0);
  EXPECT_EQ(display.IsNoAlignSet(CGUIInkDisplay::SecondCart), 1);
}

TEST(CartridgeIdentity, TheLowestColourLevelWinsUnlessALaterOneIsOutOfRange) {
  // Traced from left to right: 120 replaces 40 because it is out of range, then 30 is lower than
  // 120 and wins. In the next call 120 comes last and stays. An out-of-range first level has no
  // such priority, so 50 replaces 120 in the third call.
  EXPECT_EQ(CGUIInkDisplay::CombinedLevel(40, 120, 30), 30);
  EXPECT_EQ(CGUIInkDisplay::CombinedLevel(40, 50, 120), 120);
  EXPECT_EQ(CGUIInkDisplay::CombinedLevel(120, 50, 60), 50);
}

// Four gauges under a parent window, as a status window holds them.
class InkGauges : public ::testing::Test {
 protected:
  void SetUp() override {
    m_parent =
        ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
    // A fatal failure in SetUp makes the test body be skipped, so the tests can use the gauges
    // without checking their windows again.
    ASSERT_NE(m_parent, nullptr);
    for (int i = 0; i < 4; ++i)
      ASSERT_TRUE(m_tanks[i].Create("", WS_CHILD | WS_VISIBLE, CRect(10 + 40 * i, 20, 42 + 40 * i, 70),
                                    CWnd::FromHandle(m_parent), 1000 + i));
  }
  // Destroying the parent also destroys the child windows. TearDown runs before the fixture's
  // members are destroyed, so the gauge objects are already detached from their windows when their
  // destructors run.
  void TearDown() override { ::DestroyWindow(m_parent); }
  HWND m_parent = nullptr;
  CGUIInkTank m_tanks[4];
  const CGUIInkTank::BmpType s = CGUIInkTank::Standard;
};

TEST_F(InkGauges, TwoGaugesShowTheCartridgesInTheEditionsHeadOrder) {
  INKINFO ink{};
  ink.InkStyle = 2;
  ink.iLogCartID1 = 80;
  ink.iLogCartID2 = 50;
  ink.InkPercent1 = 100;
  ink.InkPercent2 = 40;
  ink.InkPercent3 = 120;
  ink.InkPercent4 = 30;
  {
    // The inner block ends this library's lifetime before a second one with the same file name and
    // another head format is created.
    OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTHEADFORMAT", 1)});
    CGUIInkDisplay display;
    display.SetInkInfo(&ink, nullptr);
    display.InitializeInkTanks(&m_tanks[0], s, &m_tanks[1], s, &m_tanks[2], s, &m_tanks[3], s);
    EXPECT_EQ(display.GetTankCount(), 2);
    EXPECT_FALSE(m_tanks[2].IsWindowVisible());
    EXPECT_FALSE(m_tanks[3].IsWindowVisible());
    // With head format 1 the black cartridge comes first although the record lists it second. Its
    // level is InkPercent1; the colour level combines 40, 120 and 30 into 30, and step int(30 *
    // 0.12 + 0.96666) = 4 gives picture 221 + 4 = 225.
    EXPECT_EQ(m_tanks[0].GetCurrentBmpID(), 203);  // black, full
    EXPECT_EQ(m_tanks[1].GetCurrentBmpID(), 225);  // colour at 30 %
    EXPECT_EQ(m_tanks[1].GetInkPercent(), 30);
  }
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTHEADFORMAT", 2)});
  CGUIInkDisplay display;
  ink.iLogCartID2 = 16;  // an invalid cartridge shows as missing
  display.SetInkInfo(&ink, nullptr);
  display.InitializeInkTanks(&m_tanks[0], s, &m_tanks[1], s);
  // Head format 2 keeps the record's order, so the colour gauge is now first. The second gauge
  // shows 190, the no-level picture below the black series, even though InkPercent1 is still 100.
  EXPECT_EQ(m_tanks[0].GetCurrentBmpID(), 225);
  EXPECT_EQ(m_tanks[1].GetCurrentBmpID(), 190);
}

TEST_F(InkGauges, FourGaugesShowOneInkEachAndOneGaugeTheFirstCartridge) {
  INKINFO ink{};
  ink.InkStyle = 1;
  ink.InkPercent1 = 0;
  ink.InkPercent2 = 100;
  ink.InkPercent3 = 50;
  ink.InkPercent4 = -1;
  CGUIInkDisplay display;
  display.SetInkInfo(&ink, nullptr);
  display.InitializeInkTanks(&m_tanks[0], s, &m_tanks[1], s, &m_tanks[2], s, &m_tanks[3], s);
  EXPECT_EQ(display.GetTankCount(), 4);
  // The four levels go to black and the three colour inks in turn. Level 0 is the first picture of
  // its series (191), whereas -1 is out of range and gives the number below the series (166 - 1 =
  // 165). Level 50 gives step 6, so 151 + 6 = 157.
  EXPECT_EQ(m_tanks[0].GetCurrentBmpID(), 191);
  EXPECT_EQ(m_tanks[1].GetCurrentBmpID(), 142);
  EXPECT_EQ(m_tanks[2].GetCurrentBmpID(), 157);
  EXPECT_EQ(m_tanks[3].GetCurrentBmpID(), 165);

  // The record is changed in place and InitializeInkTanks called again without SetInkInfo, which
  // works because the display still points to the same record. A photo cartridge (112 is 0x70)
  // takes its level from InkPercent5 to InkPercent7, here the lowest of 60, 10 and 90.
  ink.InkStyle = 0;
  ink.iLogCartID1 = 112;
  ink.InkPercent5 = 60;
  ink.InkPercent6 = 10;
  ink.InkPercent7 = 90;
  display.InitializeInkTanks(&m_tanks[0], s, &m_tanks[1], s, &m_tanks[2], s, &m_tanks[3], s);
  EXPECT_EQ(display.GetTankCount(), 1);
  EXPECT_FALSE(m_tanks[1].IsWindowVisible());
  EXPECT_EQ(m_tanks[0].GetCurrentBmpID(), 273);  // photo at 10 %
}

TEST(ReorderProgram, TheStatusProgramStartsByPathWithItsArguments) {
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, sizeof system);
  const struct {
    const char* file;
    std::string application;
  } cases[] = {
      {"pnqtdiro.exe", std::string(system) + "\\Nuvela\\pnqtdiro.exe"},
      {"..\\evil.exe", ""},
      {"C:\\Temp\\evil.exe", ""},
  };
  for (const auto& each : cases) {
    OptionLibrary options("pnqtjswr.dll", {text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", "Nuvela"),
                                           text("IDO_DIRO_NT", each.file), text("IDO_PRINTER_MODEL", "Nuvela K470"),
                                           text("IDO_DESKTOPICON_EXECUTABLENAME_ARGUMENTS", "/desktop /x")});
    CGUIInkDisplay display;
    const util::ProductProgram normal = display.ReorderInkProgram(false);
    EXPECT_EQ(normal.application, each.application) << each.file;
    // The arguments do not depend on whether the file name was accepted; a refused name just
    // leaves the application empty. The option text is split at the space into two arguments.
    EXPECT_EQ(normal.arguments, (std::vector<std::string>{"/desktop", "/x"}));
    const util::ProductProgram silent = display.ReorderInkProgram(true);
    // The model name contains a space but stays one argument, which is why the command line below
    // has to quote it.
    EXPECT_EQ(silent.arguments, (std::vector<std::string>{"/M=Nuvela K470", "/T=701", "/L=a"}));
    if (!each.application.empty()) {
      EXPECT_EQ(util::commandLineOf(silent),
                platform::quoteArgument(each.application) + " \"/M=Nuvela K470\" /T=701 /L=a");
    }
    // A program that is not there, or refused, is started by no one and
    // reported to no one.
    display.LaunchReorderInkApp();
    display.LaunchReorderInkAppSilentMode();
  }
}

// The option names a folder of the product below the system directory; a
// folder that could lead elsewhere (an absolute path, a drive, "..") is
// refused and the program looked for in the system directory itself.
TEST(ReorderProgram, TheStatusProgramsFolderIsOneOfTheProductOrElseTheSystemDirectory) {
  char buffer[MAX_PATH] = {};
  ::GetSystemDirectoryA(buffer, sizeof buffer);
  const std::string system = buffer;
  char windows[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows, sizeof windows);
  // A refused folder differs from a refused file name: the program is still looked for, in the
  // system directory. Besides full paths, the rows cover a drive without a backslash, a path from
  // the drive's root, a network path and a climb out of a valid first folder. A trailing backslash
  // must not produce a doubled separator.
  const struct {
    std::string folder;
    std::string application;
  } cases[] = {
      {"Nuvela", system + "\\Nuvela\\pnqtdiro.exe"},
      {"Nuvela\\Status\\", system + "\\Nuvela\\Status\\pnqtdiro.exe"},
      {std::string(windows) + "\\Temp\\", system + "\\pnqtdiro.exe"},
      {"C:\\Program Files\\Nuvela K470\\", system + "\\pnqtdiro.exe"},
      {"D:Status", system + "\\pnqtdiro.exe"},
      {"Nuvela\\..\\..\\Temp", system + "\\pnqtdiro.exe"},
      {"..", system + "\\pnqtdiro.exe"},
      {"\\\\server\\share\\", system + "\\pnqtdiro.exe"},
      {"\\Temp", system + "\\pnqtdiro.exe"},
      {"", system + "\\pnqtdiro.exe"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.folder);
    OptionLibrary options("pnqtjswr.dll", {text("IDO_XKU_EXECUTABLENAME_WIN2000_PATH", each.folder),
                                           text("IDO_DIRO_NT", "pnqtdiro.exe")});
    CGUIInkDisplay display;
    EXPECT_EQ(display.ReorderInkProgram(false).application, each.application);
    EXPECT_EQ(display.ReorderInkProgram(true).application, each.application);
  }
  // A missing option names no folder either.
  OptionLibrary options("pnqtjswr.dll", {text("IDO_DIRO_NT", "pnqtdiro.exe")});
  CGUIInkDisplay display;
  EXPECT_EQ(display.ReorderInkProgram(false).application, system + "\\pnqtdiro.exe");
}

}  // namespace

namespace {

TEST(OlderInkDisplay, TwoGaugesShowTheCartridgesInOrderAndAMissingOneHasNoLevel) {
  HWND parent =
      ::CreateWindowExA(0, "#32770", "Parent", WS_POPUP, 100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent, nullptr);
  InkTank tanks[4];
  for (int i = 0; i < 4; ++i)
    ASSERT_TRUE(tanks[i].Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(10 + 40 * i, 20, 42 + 40 * i, 70),
                                CWnd::FromHandle(parent), 1000 + i));
  const InkTank::BmpType s = InkTank::Standard;
  INKINFO ink{};
  ink.InkStyle = 2;
  ink.iLogCartID1 = 82;   // colour
  ink.iLogCartID2 = 112;  // photo
  ink.InkPercent2 = 50;
  ink.InkPercent3 = 40;
  ink.InkPercent4 = 60;
  ink.InkPercent6 = 30;
  ink.InkPercent7 = 101;
  InkDisplay display;
  display.SetInkInfo(&ink);
  display.InitializeInkTanks(&tanks[0], s, &tanks[1], s, &tanks[2], s, &tanks[3], s);
  EXPECT_EQ(display.GetTankCount(), 2);
  EXPECT_FALSE(tanks[2].IsWindowVisible());
  // The lowest of 50, 40 and 60 is 40, five steps into the colour series. For the photo cartridge
  // the levels are 0, 30 and 101, and the last takes over, giving the no-level picture 270.
  EXPECT_EQ(tanks[0].GetCurrentBmpID(), 221 + 5);  // colour at 40 %
  EXPECT_EQ(tanks[1].GetCurrentBmpID(), 270);      // photo: the out-of-range level wins
  ink.iPhysCartID1 = 32;
  ink.iLogCartID2 = 77;  // anything else is black
  ink.InkPercent1 = 100;
  display.UpdateInkLevels(&ink);
  // The physical id marks the first cartridge as missing while its logical id 82 still selects the
  // colour series, so the gauge shows that series' no-level picture, 221 - 1.
  EXPECT_EQ(tanks[0].GetCurrentBmpID(), 220);
  EXPECT_EQ(tanks[1].GetCurrentBmpID(), 203);
  ::DestroyWindow(parent);
}

}  // namespace

namespace {

// A status window that paints its two gauges, as a person sees it.
class InkWindow : public CDialog {
 public:
  InkWindow() : CDialog(980u) {}
  CGUIInkTank tanks[2];
  CGUIInkDisplay display;
  INKINFO ink{};

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The controls come from the dialog template and exist once the base class has run; the gauges
    // must take them over before InitializeInkTanks gives them pictures.
    tanks[0].SubclassDlgItem(981, this);
    tanks[1].SubclassDlgItem(982, this);
    ink.InkStyle = 2;
    ink.iLogCartID1 = 80;
    ink.iLogCartID2 = 50;
    ink.InkPercent1 = 45;
    ink.InkPercent2 = ink.InkPercent3 = ink.InkPercent4 = 80;
    display.SetInkInfo(&ink, nullptr);
    display.InitializeInkTanks(&tanks[0], CGUIInkTank::Standard, &tanks[1], CGUIInkTank::Standard);
    return TRUE;
  }
  afx_msg void OnPaint() {
    // CPaintDC begins the paint and its destructor ends it, which validates the window; without
    // that, WM_PAINT would keep coming. The gauges are drawn here by their parent, not by
    // themselves.
    CPaintDC paint(this);
    display.DrawTanks(&paint);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(InkWindow, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(InkGallery, AStatusWindowShowsItsTwoGauges) {
  OptionLibrary options("pnqtjswr.dll", {number("IDO_PRINTHEADFORMAT", 1), number("IDO_PRINTSTYLE", 1)});
  InkWindow window;
  // Create runs OnInitDialog before it returns, so the options must already exist and the picture
  // numbers can be read straight away.
  ASSERT_TRUE(window.Create(980u));
  window.ShowWindow(SW_SHOW);
  EXPECT_EQ(window.tanks[0].GetCurrentBmpID(), 191 + 6);   // black at 45 %
  EXPECT_EQ(window.tanks[1].GetCurrentBmpID(), 221 + 10);  // colour at 80 %
  // Each gauge shows in its control's place, a point low in it inked: the
  // black one's ink, the colour one's first ink (cyan).
  RECT outer{};
  ::GetWindowRect(window.m_hWnd, &outer);
  const struct {
    int index;
    COLORREF ink;
  } gauges[] = {{0, RGB(40, 40, 40)}, {1, RGB(0, 160, 220)}};
  for (const auto& gauge : gauges) {
    RECT place{};
    ::GetWindowRect(window.tanks[gauge.index].m_hWnd, &place);
    // The pixel is addressed from the window's outer corner, frame included, so the screen
    // positions are made relative to it. In a control of 32 by 48 the point lies 8 pixels from the
    // left and 6 above the bottom.
    const int x = place.left - outer.left + (place.right - place.left) / 4;
    const int y = place.bottom - outer.top - (place.bottom - place.top) / 8;
    EXPECT_EQ(ui::util::testing::windowPixel(window.m_hWnd, x, y), gauge.ink) << gauge.index;
  }
  // Comparing with an empty list, instead of asking whether it is empty, makes a failure print the
  // entries.
  EXPECT_EQ(platform::user::testing::unpaintedAreas(window.m_hWnd), std::vector<std::string>{});
  EXPECT_EQ(platform::user::testing::galleryPicture(window.m_hWnd, "util-ink-gauges"), std::vector<std::string>{});
  // Destroys the window while the InkWindow object is still whole; left to the base destructor,
  // the derived class's handlers would no longer be reached.
  window.DestroyWindow();
}

}  // namespace

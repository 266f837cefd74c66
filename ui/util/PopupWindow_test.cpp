#include "ui/util/PopupWindow.h"

#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "ui/testing/OptionLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::testing::OptionLibrary;
using ui::testing::text;

constexpr int kTitle = 5247, kMessage = 5248;

std::string ItemText(HWND dialog, int id) {
  char buffer[256] = {};
  ::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// A window that the bubbles explain, active at the start of each test.
class Bubble : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_owner.CreateEx(0, "#32770", "Owner", WS_POPUP | WS_VISIBLE, CRect(100, 100, 700, 500), nullptr, 0));
    m_owner.SetActiveWindow();
  }
  void TearDown() override { m_owner.DestroyWindow(); }
  CRect BubbleRect() {
    CRect rect;
    ::GetWindowRect(m_popup.GetSafeHwnd(), &rect);
    return rect;
  }
  CWnd m_owner;
  PopupWindow m_popup;
};

TEST_F(Bubble, TheFirstShowMakesTheBubbleWithItsTextsShapeAndPlace) {
  m_popup.SetTitle("Paper type");
  m_popup.SetMessage("Choose the paper in the tray.");
  RECT target{500, 300, 500, 340};
  m_popup.SetPosition(&target);
  EXPECT_TRUE(m_popup.ShowWindow(TRUE, &m_owner, 1));
  HWND bubble = m_popup.GetSafeHwnd();
  ASSERT_NE(bubble, nullptr);
  EXPECT_TRUE(::IsWindowVisible(bubble));
  EXPECT_EQ(ItemText(bubble, kTitle), "Paper type");
  EXPECT_EQ(ItemText(bubble, kMessage), "Choose the paper in the tray.");
  // A new bubble stands 20 left of and 12 above the rectangle.
  EXPECT_EQ(BubbleRect().TopLeft(), CPoint(480, 288));

  // Its shape is the picture's: the transparent corners let the owner through.
  HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(::GetWindowRgn(bubble, shape), ERROR);
  const CRect rect = BubbleRect();
  EXPECT_FALSE(::PtInRegion(shape, 0, 0));
  EXPECT_TRUE(::PtInRegion(shape, rect.Width() / 3, rect.Height() / 3));
  ::DeleteObject(shape);
  EXPECT_EQ(::WindowFromPoint(rect.TopLeft()), m_owner.m_hWnd);
  HWND hit = ::WindowFromPoint(CPoint(rect.left + rect.Width() / 3, rect.top + rect.Height() / 3));
  EXPECT_TRUE(hit == bubble || ::IsChild(bubble, hit));

  // An existing bubble moves 10 and 6 off, and keeps its form.
  m_popup.SetPosition(&target);
  EXPECT_TRUE(m_popup.ShowWindow(TRUE, &m_owner, 0));
  EXPECT_EQ(m_popup.GetSafeHwnd(), bubble);
  EXPECT_EQ(BubbleRect().TopLeft(), CPoint(490, 294));
  EXPECT_EQ(BubbleRect().Size(), rect.Size());
  m_popup.SetMessage("Or in the photo tray.");
  EXPECT_EQ(ItemText(bubble, kMessage), "Or in the photo tray.");
}

TEST_F(Bubble, HidingKeepsTheBubbleAndDestroyingMakesANewOneNextTime) {
  EXPECT_TRUE(m_popup.ShowWindow(TRUE, &m_owner, 1));
  HWND large = m_popup.GetSafeHwnd();
  const CRect largeRect = BubbleRect();
  m_popup.ShowWindow(FALSE, &m_owner, 1);
  EXPECT_EQ(m_popup.GetSafeHwnd(), large);
  EXPECT_FALSE(::IsWindowVisible(large));
  m_popup.DestroyWindow();
  EXPECT_FALSE(::IsWindow(large));
  EXPECT_EQ(m_popup.GetSafeHwnd(), nullptr);
  m_popup.ShowWindow(TRUE, &m_owner, 0);
  ASSERT_NE(m_popup.GetSafeHwnd(), nullptr);
  EXPECT_LT(BubbleRect().Width(), largeRect.Width());  // the small form now
  EXPECT_TRUE(::IsWindowVisible(m_popup.GetSafeHwnd()));
}

TEST_F(Bubble, ABubbleGoneWithItsOwnerIsMadeAgain) {
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "#32770", "Other", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  m_popup.ShowWindow(TRUE, &other, 0);
  HWND first = m_popup.GetSafeHwnd();
  other.DestroyWindow();
  EXPECT_FALSE(::IsWindow(first));
  m_popup.ShowWindow(TRUE, &m_owner, 0);
  EXPECT_TRUE(::IsWindowVisible(m_popup.GetSafeHwnd()));
}

TEST_F(Bubble, TheBubbleStaysInsideTheWorkArea) {
  RECT area{};
  ASSERT_TRUE(::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
  const struct {
    RECT target;
  } cases[] = {{{area.right - 5, area.bottom - 5, area.right, area.bottom}}, {{area.left, area.top, 40, 40}}};
  for (const auto& each : cases) {
    RECT target = each.target;
    m_popup.SetPosition(&target);
    m_popup.ShowWindow(TRUE, &m_owner, 1);
    const CRect rect = BubbleRect();
    EXPECT_GE(rect.left, area.left);
    EXPECT_GE(rect.top, area.top);
    EXPECT_LE(rect.right, area.right);
    EXPECT_LE(rect.bottom, area.bottom);
    m_popup.DestroyWindow();
  }
}

TEST_F(Bubble, OnlyTheMachineSwitchLetsTheBubbleTakeTheActivation) {
  OptionLibrary options("pnqtjswr.dll", {text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela")});
  m_popup.ShowWindow(TRUE, &m_owner, 0);  // no value
  EXPECT_TRUE(::IsWindowVisible(m_popup.GetSafeHwnd()));
  EXPECT_EQ(::GetActiveWindow(), m_owner.m_hWnd);
  m_popup.DestroyWindow();

  HKEY key = nullptr;
  ASSERT_EQ(
      ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nuvela", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD values[] = {2, 1};
  for (DWORD value : values) {
    ::RegSetValueExA(key, "EnableBubbleHelp", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    m_owner.SetActiveWindow();
    m_popup.ShowWindow(TRUE, &m_owner, 0);
    EXPECT_TRUE(::IsWindowVisible(m_popup.GetSafeHwnd()));
    EXPECT_EQ(::GetActiveWindow() == m_popup.GetSafeHwnd(), value == 1) << value;
    m_popup.DestroyWindow();
  }
  ::RegCloseKey(key);

  // The switch is read, not written: a user without administrator rights
  // has it too.
  platform::setRootSetting("administrator", "0");
  m_owner.SetActiveWindow();
  m_popup.ShowWindow(TRUE, &m_owner, 0);
  EXPECT_EQ(::GetActiveWindow(), m_popup.GetSafeHwnd());
}

TEST_F(Bubble, TheBubbleIsInTheGallery) {
  m_popup.SetTitle("Print quality");
  m_popup.SetMessage("Best takes longer and uses more ink.");
  RECT target{300, 200, 300, 220};
  m_popup.SetPosition(&target);
  m_popup.ShowWindow(TRUE, &m_owner, 1);
  ::UpdateWindow(m_popup.GetSafeHwnd());
  EXPECT_EQ(platform::user::testing::galleryPicture(m_popup.GetSafeHwnd(), "util-popup"), std::vector<std::string>{});
}

}  // namespace

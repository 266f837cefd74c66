// The gallery's picture and its check of labels.
#include "platform/user/testing/Gallery.h"

#include "platform/user/testing/DialogItems.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using platform::user::DialogTemplate;
using platform::user::testing::galleryPicture;

namespace {

constexpr auto item = platform::user::testing::dialogItem;

INT_PTR CALLBACK quietProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// One control of each checked kind whose label fits, one of each that is
// cut, and controls whose texts are not labels.
HWND makeDialog() {
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  form.cx = 240;
  form.cy = 150;
  form.title = "Labels";
  form.items = {
      item("Static", "&Name:", 10, SS_LEFT, 5, 5, 40, 8),
      item("Static", "A label far too long for its room", 11, SS_LEFT, 5, 15, 40, 8),
      item("Static", "Wrapped onto two lines here", 12, SS_LEFT, 5, 25, 60, 16),
      item("Static", "Cut short on purpose with an ellipsis", 13, SS_LEFT | SS_ENDELLIPSIS, 5, 45, 40, 8),
      item("Button", "OK", IDOK, BS_DEFPUSHBUTTON, 5, 60, 50, 14),
      item("Button", "Apply the changes now", 14, BS_PUSHBUTTON, 60, 60, 40, 14),
      item("Button", "&Remember", 15, BS_AUTOCHECKBOX, 5, 80, 60, 10),
      item("Button", "Remember every choice", 16, BS_AUTOCHECKBOX, 70, 80, 40, 10),
      item("Button", "Choice", 17, BS_AUTORADIOBUTTON, 5, 95, 40, 10),
      item("Button", "Settings of the device", 18, BS_GROUPBOX, 5, 110, 40, 30),
      item("Edit", "An edit's text scrolls and is no label", 19, ES_AUTOHSCROLL | WS_BORDER, 120, 5, 30, 12),
      item("Static", "Hidden and too long to fit its room", 20, SS_LEFT, 120, 20, 20, 8),
  };
  const auto bytes = platform::user::encodeDialogTemplate(form);
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, quietProc, 0);
  if (dialog) ShowWindow(GetDlgItem(dialog, 20), SW_HIDE);
  return dialog;
}

std::vector<int> idsIn(const std::vector<std::string>& clipped) {
  std::vector<int> ids;
  for (const auto& each : clipped) {
    std::istringstream words(each);
    std::string kind;
    int id = 0;
    words >> kind >> id;
    ids.push_back(id);
  }
  return ids;
}

TEST(Gallery, LabelsWiderOrTallerThanTheirControlsAreNamedAndFittingOnesAreNot) {
  // Its clipped labels are on purpose: they stay out of a gallery being made.
  unsetenv("PNQT_GALLERY");
  HWND dialog = makeDialog();
  ASSERT_NE(dialog, nullptr);
  const auto clipped = galleryPicture(dialog, "labels");
  EXPECT_EQ(idsIn(clipped), (std::vector<int>{11, 14, 16, 18})) << ::testing::PrintToString(clipped);
  // A defect names the text and the sizes.
  ASSERT_FALSE(clipped.empty());
  EXPECT_NE(clipped.front().find("\"A label far too long for its room\""), std::string::npos) << clipped.front();
  EXPECT_NE(clipped.front().find("in a room of 60 x"), std::string::npos) << clipped.front();
  DestroyWindow(dialog);
}

// Owner-drawn buttons: one given a picture by its owner, one left as it
// is, a wide row given a small picture apart from its caption (a link), one
// given its caption alone, and one given a picture that its caption
// touches.
INT_PTR CALLBACK pictureProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message != WM_DRAWITEM) return FALSE;
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (item->CtlID >= 32 && item->CtlID <= 34) {
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_3DFACE));
    if (item->CtlID != 33) {
      const RECT icon{2, 2, 22, 22};
      HBRUSH brush = CreateSolidBrush(RGB(30, 90, 200));
      FillRect(item->hDC, &icon, brush);
      DeleteObject(brush);
    }
    SetBkMode(item->hDC, TRANSPARENT);
    TextOutA(item->hDC, item->CtlID == 34 ? 24 : 60, 6, "Order ink", 9);
    return TRUE;
  }
  if (item->CtlID == 35) {
    // A dark picture: black in a thin white edge, as a scanned page.
    FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT inside = item->rcItem;
    InflateRect(&inside, -2, -2);
    FillRect(item->hDC, &inside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    return TRUE;
  }
  if (item->CtlID != 30) return TRUE;
  // A checked picture: two colours in equal parts.
  for (int y = item->rcItem.top; y < item->rcItem.bottom; y += 4)
    for (int x = item->rcItem.left; x < item->rcItem.right; x += 4) {
      const RECT cell{x, y, x + 4, y + 4};
      HBRUSH brush = CreateSolidBrush(((x + y) / 4) % 2 ? RGB(30, 90, 200) : RGB(240, 200, 40));
      FillRect(item->hDC, &cell, brush);
      DeleteObject(brush);
    }
  return TRUE;
}

TEST(Gallery, AControlLeftWithoutItsPictureAndABlackAreaNothingPaintedAreNamed) {
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  form.cx = 200;
  form.cy = 100;
  form.title = "Pictures";
  form.items = {
      item("Button", "", 30, BS_OWNERDRAW, 5, 5, 50, 20),
      item("Button", "Face", 31, BS_OWNERDRAW, 60, 5, 50, 20),
      item("Button", "Order ink", 32, BS_OWNERDRAW, 5, 30, 190, 16),
      item("Button", "Order ink", 33, BS_OWNERDRAW, 5, 50, 190, 16),
      item("Button", "Order ink", 34, BS_OWNERDRAW, 5, 70, 190, 16),
  };
  form.cy = 110;
  const auto bytes = platform::user::encodeDialogTemplate(form);
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, pictureProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  std::vector<std::string> found = platform::user::testing::unpaintedAreas(dialog);
  ASSERT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0].rfind("Button 31 ", 0), 0u) << found[0];
  EXPECT_EQ(found[1].rfind("Button 33 ", 0), 0u) << found[1];
  // A caption its window means to show alone is left out, and only that.
  found = platform::user::testing::unpaintedAreas(dialog, {{33, "a text link"}, {32, "a text link"}});
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0].rfind("Button 31 ", 0), 0u) << found[0];
  DestroyWindow(dialog);
  // A dialog that clips its children leaves the place of a control that
  // paints nothing as the picture began: black.
  form.style |= WS_CLIPCHILDREN;
  const auto clipping = platform::user::encodeDialogTemplate(form);
  dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(clipping.data()), nullptr, pictureProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  found = platform::user::testing::unpaintedAreas(dialog);
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.back().find("black area"), std::string::npos) << ::testing::PrintToString(found);
  DestroyWindow(dialog);
  // A shaped window shows nothing outside its region: no black is reported
  // there.
  form.style = WS_POPUP | DS_SETFONT;
  form.items.clear();
  const auto plain = platform::user::encodeDialogTemplate(form);
  dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(plain.data()), nullptr, pictureProc, 0);
  ASSERT_NE(dialog, nullptr);
  RECT frame{};
  GetWindowRect(dialog, &frame);
  SetWindowRgn(dialog, CreateEllipticRgn(0, 0, frame.right - frame.left, frame.bottom - frame.top), TRUE);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(platform::user::testing::unpaintedAreas(dialog), std::vector<std::string>{});
  DestroyWindow(dialog);
}

// Black that the window paints is its own, in a dialog that clips its
// children or not; beside it, a control that paints nothing and a window
// that erases nothing still leave their black named.
TEST(Gallery, ABlackAreaTheWindowPaintsIsItsPictureAndNotAnUnpaintedArea) {
  for (bool clip : {false, true}) {
    SCOPED_TRACE(clip ? "clipping its children" : "not clipping them");
    DialogTemplate form;
    form.style = WS_POPUP | WS_CAPTION | DS_SETFONT | (clip ? WS_CLIPCHILDREN : 0);
    form.cx = 200;
    form.cy = 100;
    form.title = "Scanned";
    form.items = {item("Button", "", 35, BS_OWNERDRAW, 5, 5, 60, 60)};
    const auto bytes = platform::user::encodeDialogTemplate(form);
    HWND dialog =
        CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, pictureProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(platform::user::testing::unpaintedAreas(dialog), std::vector<std::string>{});
    // The picture painted again is the same picture.
    EXPECT_EQ(platform::user::testing::unpaintedAreas(dialog), std::vector<std::string>{});
    DestroyWindow(dialog);
    if (!clip) continue;
    form.items.push_back(item("Button", "", 36, BS_OWNERDRAW, 100, 5, 60, 60));
    const auto unpainted = platform::user::encodeDialogTemplate(form);
    dialog = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(unpainted.data()), nullptr,
                                        pictureProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    const std::vector<std::string> found = platform::user::testing::unpaintedAreas(dialog);
    ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
    EXPECT_NE(found[0].find("black area"), std::string::npos) << found[0];
    // In the second control's place, not the picture's.
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(found[0].c_str(), "a black area at %d, %d", &x, &y), 2) << found[0];
    RECT second{};
    GetWindowRect(GetDlgItem(dialog, 36), &second);
    RECT frame{};
    GetWindowRect(dialog, &frame);
    EXPECT_GE(x, second.left - frame.left);
    DestroyWindow(dialog);
  }
  // A window whose class has no brush erases nothing: its client area
  // stays unpainted however often it is painted.
  WNDCLASSA unerased{};
  unerased.lpfnWndProc = DefWindowProcA;
  unerased.lpszClassName = "GalleryUnerased";
  ASSERT_NE(RegisterClassA(&unerased), 0);
  HWND window = CreateWindowExA(0, "GalleryUnerased", "Unerased", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150,
                                nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  const std::vector<std::string> found = platform::user::testing::unpaintedAreas(window);
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  EXPECT_NE(found[0].find("black area"), std::string::npos) << found[0];
  DestroyWindow(window);
  UnregisterClassA("GalleryUnerased", nullptr);
}

// A control that a child window scrolled out of its client area is not seen
// and not checked; back inside, it is.
TEST(Gallery, AControlOutsideItsParentsClientAreaIsNotChecked) {
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  form.cx = 200;
  form.cy = 110;
  form.title = "Scrolled";
  const auto bytes = platform::user::encodeDialogTemplate(form);
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, quietProc, 0);
  ASSERT_NE(dialog, nullptr);
  HWND list = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 260, 40, dialog, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  HWND below = CreateWindowExA(0, "Button", "Order ink", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 0, 60, 250, 24, list,
                               reinterpret_cast<HMENU>(40), nullptr, nullptr);
  ASSERT_NE(below, nullptr);
  ShowWindow(dialog, SW_SHOW);
  EXPECT_EQ(platform::user::testing::unpaintedAreas(dialog), std::vector<std::string>{});
  SetWindowPos(below, nullptr, 0, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  const std::vector<std::string> found = platform::user::testing::unpaintedAreas(dialog);
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  EXPECT_EQ(found[0].rfind("Button 40 ", 0), 0u) << found[0];
  DestroyWindow(dialog);
}

TEST(Gallery, WherePnqtGalleryNamesAFolderThePictureAndTheDefectsAreKeptThere) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("PNQT_ROOT")) / "gallery";
  setenv("PNQT_GALLERY", folder.c_str(), 1);
  HWND dialog = makeDialog();
  ASSERT_NE(dialog, nullptr);
  const auto clipped = galleryPicture(dialog, "labels");
  unsetenv("PNQT_GALLERY");
  DestroyWindow(dialog);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "labels.png"));
  std::ifstream list(folder / "clipped.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(list, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), clipped.size());
  EXPECT_EQ(lines.front(), "labels: " + clipped.front());
}

// A control meant flat is listed with its reason beside the pictures, not
// among the unpainted areas.
TEST(Gallery, AControlMeantFlatIsListedWithItsReasonAndNotAsUnpainted) {
  const std::filesystem::path folder = std::filesystem::path(std::getenv("PNQT_ROOT")) / "flat-gallery";
  DialogTemplate form;
  form.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  form.cx = 200;
  form.cy = 40;
  form.title = "Links";
  form.items = {item("Button", "Order ink", 33, BS_OWNERDRAW, 5, 5, 190, 16)};
  const auto bytes = platform::user::encodeDialogTemplate(form);
  HWND dialog =
      CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr, pictureProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  setenv("PNQT_GALLERY", folder.c_str(), 1);
  galleryPicture(dialog, "links", {{33, "the link is its text alone"}});
  unsetenv("PNQT_GALLERY");
  DestroyWindow(dialog);
  EXPECT_FALSE(std::filesystem::exists(folder / "unpainted.txt"));
  std::ifstream list(folder / "meant-flat.txt");
  std::string line;
  ASSERT_TRUE(std::getline(list, line));
  EXPECT_EQ(line, "links: Button 33 \"Order ink\" is flat on purpose: the link is its text alone");
}

}  // namespace

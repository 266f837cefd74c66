// The 3D page as a person uses it in a right-side sheet of the program's
// main window, on the center's resources: photos dropped into its frames,
// the three kinds of print, the preview the 3D task makes with the 3D
// library's double (which logs each call and draws plain pictures) played
// in the preview control, and the print. The 3D layouts are a template
// file of the test's, in the folder the center reads them from.
#include "center/app/pages/ThreeDPage.h"

#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/panels/testing/WindowOnThread.h"
#include "center/app/testing/PageLayouts.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/CenterResources.h"
#include "center/testing/Pictures.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "center/testing/ThreeDDouble.h"
#include "center/util/templates/QZVTemplate.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace three_d_page_test {
namespace {

using center::pages::testing::SheetDouble;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

constexpr char kLayouts[] = "C:\\Layouts";
const char* const kPhotos[] = {"C:\\Photos\\one.bmp", "C:\\Photos\\two.bmp", "C:\\Photos\\three.bmp",
                               "C:\\Photos\\four.bmp", "C:\\Photos\\five.bmp"};

// The 3D library's calls so far, one line each.
std::vector<std::string> threeDCalls() {
  std::vector<std::string> calls;
  HANDLE file = CreateFileA(center::testing::kThreeDLog, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return calls;
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    calls.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return calls;
}

// The files of the user's temporary folder.
std::vector<std::string> temporaryFiles() {
  char folder[MAX_PATH] = {};
  GetTempPathA(sizeof folder, folder);
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((std::string(folder) + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != ".." && !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class ThreeDPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setRootSetting("codepage", "936");
    platform::setRootSetting("messagebox", "yes");
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_TRUE(center::panels::testing::setUserLocale("00000409"));
    ASSERT_NO_FATAL_FAILURE(center::app::testing::writeThreeDLayout(kLayouts));
    // The center reads its layouts from its own folder; a program without
    // it (this test) from the current one.
    ASSERT_TRUE(SetCurrentDirectoryA(kLayouts));
    ASSERT_TRUE(CreateDirectoryA("C:\\Photos", nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    int width = 400;
    for (const char* photo : kPhotos) ASSERT_TRUE(center::testing::writePicture(photo, width += 20, 300, 96));
    DeleteFileA(center::testing::kThreeDLog);
    center::testing::TaskDialogsScript* dialogs = center::testing::taskDialogsScript();
    if (dialogs) dialogs->reset();
    temporaryBefore = temporaryFiles();
    ASSERT_NO_FATAL_FAILURE(ChangeTemplate());
    thread = std::make_unique<WindowThread>([&] {
      // As the program does: the frames' drop targets need OLE.
      AfxOleInit();
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 640), nullptr, 0);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      sheet.AddPage(&mainPage);
      sheet.AddPage(&page);
      sheet.Create(&main, WS_CHILD | WS_VISIBLE);
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      sheet.SetActivePage(&page);
    });
    ASSERT_NE(page.m_hWnd, nullptr);
  }
  void TearDown() override {
    if (main.m_hWnd)
      OnThread([&] {
        if (sheet.m_hWnd) sheet.DestroyWindow();
        main.DestroyWindow();
        program.reset();
      });
    thread.reset();
  }
  // Before the page is made: the test's own change of its template.
  virtual void ChangeTemplate() {}
  void OnThread(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 120000));
  }
  template <typename T>
  T Read(const std::function<T()>& read) {
    T value{};
    OnThread([&] { value = read(); });
    return value;
  }
  HWND Control(int id) { return ui.child(page.m_hWnd, id); }
  bool Click(int id) {
    HWND control = Control(id);
    const RECT place = ui.clientScreenRect(control);
    const LONG beside = (clicks++ % 2) * 3;
    return ui.clickAt(control, POINT{(place.right - place.left) / 2 + beside, (place.bottom - place.top) / 2});
  }
  // A photo dropped into the empty frame `index`, as the frame's drop
  // target hands it over; the frame's notice (posted) has reached the page.
  void Drop(int index, const char* photo) {
    const int before = Read<int>([&] { return page.FilledFrames(); });
    OnThread([&] { page.Frame(index).DropFile(photo, CPoint(-1, -1)); });
    // The notice is posted on the window's thread: handled once its queue
    // is drained.
    ASSERT_TRUE(platform::user::waitForQueueToDrain(main.m_hWnd, 120000));
    ASSERT_EQ(Read<int>([&] { return page.FilledFrames(); }), before + 1);
  }
  std::string FileOf(int index) {
    return Read<std::string>([&] {
      CString name;
      return std::string(page.Frame(index).GetFrameFileName(name) ? static_cast<LPCSTR>(name) : "");
    });
  }
  size_t PreviewCalls() {
    size_t count = 0;
    for (const std::string& call : threeDCalls())
      if (call.find("Preview") != std::string::npos) ++count;
    return count;
  }

  center::testing::CenterResources resources;
  center::pages::testing::MainWindowDouble main;
  std::unique_ptr<CWinThread> program;
  SheetDouble sheet;
  MainRightSidePage mainPage;
  CThreeDPage page;
  std::unique_ptr<WindowThread> thread;
  std::vector<std::string> temporaryBefore;
  UiDriver ui{120000};
  int clicks = 0;
};

TEST_F(ThreeDPageTest, ShownTheMotionModeWaitsForTwoPicturesWithItsLayoutsOnLetter) {
  EXPECT_EQ(page.m_nHelpId, 22);
  EXPECT_EQ(page.m_nPageKind, 4);
  EXPECT_EQ(Read<int>([&] { return page.GetMode(); }), CThreeDPage::kMotion);
  EXPECT_EQ(ui.checkState(Control(CThreeDPage::kMotionRadio)), BST_CHECKED);
  EXPECT_EQ(ui.checkState(Control(CThreeDPage::kUpright)), BST_CHECKED);
  // Inches: Letter.
  EXPECT_EQ(ui.text(Control(CThreeDPage::kUnitText)), "Sizes in inches");
  EXPECT_FLOAT_EQ(page.PaperWidth(), 8.5f);
  EXPECT_FLOAT_EQ(page.PaperHeight(), 11.0f);
  EXPECT_EQ(ui.text(Control(CThreeDPage::kModeTitle)), "Motion: two to six pictures in turn");
  // The layout of the test's file, enabled and chosen.
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kTemplateList)));
  EXPECT_EQ(Read<int>([&] { return page.m_templateList.GetCount(); }), 1);
  // The template's frames are plain buttons, each made a picture frame.
  for (int frame = 0; frame < CThreeDPage::kFrames; ++frame) {
    EXPECT_TRUE(ui.isVisible(Control(CThreeDPage::kFirstFrame + frame))) << frame;
    EXPECT_TRUE(Read<BOOL>([&] { return page.FrameSetUp(frame); })) << frame;
  }
  for (int off : {CThreeDPage::kAction, CThreeDPage::kPlay, CThreeDPage::kStop, CThreeDPage::kRotateLink,
                  CThreeDPage::kClearLink})
    EXPECT_FALSE(ui.isEnabled(Control(off))) << off;

  Drop(0, kPhotos[0]);
  EXPECT_FALSE(ui.isEnabled(Control(CThreeDPage::kAction)));
  EXPECT_FALSE(ui.isEnabled(Control(CThreeDPage::kPlay)));
  Drop(1, kPhotos[1]);
  EXPECT_EQ(Read<int>([&] { return page.FilledFrames(); }), 2);
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kAction)));
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kPlay)));
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kRotateLink)));
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kClearLink)));
}

// Five pictures in motion mode; 3D mode shows frames 0 and 3 only, which
// take the first two pictures; the others are dropped.
TEST_F(ThreeDPageTest, FivePicturesInMotionModeLeaveTheFirstTwoInFramesZeroAndThreeIn3DMode) {
  for (int frame = 0; frame < 5; ++frame) Drop(frame, kPhotos[frame]);
  ASSERT_TRUE(Click(CThreeDPage::kThreeDRadio));
  EXPECT_EQ(Read<int>([&] { return page.GetMode(); }), CThreeDPage::kThreeD);
  EXPECT_EQ(FileOf(0), kPhotos[0]);
  EXPECT_EQ(FileOf(3), kPhotos[1]);
  for (int hidden : {1, 2, 4, 5}) {
    EXPECT_FALSE(ui.isVisible(Control(CThreeDPage::kFirstFrame + hidden))) << hidden;
    EXPECT_EQ(FileOf(hidden), "") << hidden;
  }
  for (int shown : {CThreeDPage::kUpright, CThreeDPage::kSideways, CThreeDPage::kThreeDHelpLink, CThreeDPage::kModeText1})
    EXPECT_TRUE(ui.isVisible(Control(shown))) << shown;
  EXPECT_FALSE(ui.isVisible(Control(CThreeDPage::kTemplateList)));
  EXPECT_EQ(ui.text(Control(CThreeDPage::kModeText1)), "The left picture");
  // The photo area of 4 x 6 inches upright at half an inch from the corner.
  const TemplateItem item = Read<TemplateItem>([&] { return *page.CustomItem(); });
  EXPECT_FLOAT_EQ(item.outFRect.left, 12.7f);
  EXPECT_FLOAT_EQ(item.outFRect.top, 6.35f);
  EXPECT_FLOAT_EQ(item.outFRect.right - item.outFRect.left, 101.6f);
  EXPECT_FLOAT_EQ(item.outFRect.bottom - item.outFRect.top, 152.4f);
  EXPECT_EQ(item.iRotationImageText, -1);
  // Sideways: 6 x 4.
  ASSERT_TRUE(Click(CThreeDPage::kSideways));
  EXPECT_EQ(ui.checkState(Control(CThreeDPage::kUpright)), BST_UNCHECKED);
  const TemplateItem sideways = Read<TemplateItem>([&] { return *page.CustomItem(); });
  EXPECT_FLOAT_EQ(sideways.outFRect.right - sideways.outFRect.left, 152.4f);
  EXPECT_FLOAT_EQ(sideways.outFRect.bottom - sideways.outFRect.top, 101.6f);
  // Back in motion mode the two pictures lie in the first two frames.
  ASSERT_TRUE(Click(CThreeDPage::kMotionRadio));
  EXPECT_EQ(FileOf(0), kPhotos[0]);
  EXPECT_EQ(FileOf(1), kPhotos[1]);
}

// In 3D mode a picture put into a frame while the sideways orientation is
// chosen is turned back by a quarter (-90, then the frame's turn) when the
// frame is next clicked; upright it keeps the turn it was given.
TEST_F(ThreeDPageTest, SidewaysAPictureDroppedIn3DModeIsTurnedBackWhenItsFrameIsClicked) {
  const struct {
    int orientation;
    int rotation;  // frame 0's after the click
  } cases[] = {{CThreeDPage::kUpright, 90}, {CThreeDPage::kSideways, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    ASSERT_TRUE(Click(CThreeDPage::kThreeDRadio));
    ASSERT_TRUE(Click(c.orientation));
    Drop(0, kPhotos[0]);
    Drop(3, kPhotos[1]);
    // The picture turned by the rotate link.
    OnThread([&] {
      page.Frame(0).MakeActive(1, 1);
      page.SendMessage(WM_COMMAND, MAKEWPARAM(CThreeDPage::kRotateLink, BN_CLICKED), 0);
    });
    ASSERT_TRUE(ui.click(Control(CThreeDPage::kFirstFrame)));
    EXPECT_EQ(Read<int>([&] { return page.Frame(0).GetRotation(); }), c.rotation);
    ASSERT_TRUE(Click(CThreeDPage::kMotionRadio));
    OnThread([&] {
      for (int frame = 0; frame < CThreeDPage::kFrames; ++frame) page.Frame(frame).Clear();
    });
  }
}

TEST_F(ThreeDPageTest, PlayTwiceReplaysTheLoadedPreviewWithoutASecondTask) {
  Drop(0, kPhotos[0]);
  Drop(1, kPhotos[1]);
  Drop(2, kPhotos[2]);
  ASSERT_TRUE(Click(CThreeDPage::kPlay));
  EXPECT_EQ(PreviewCalls(), 1u);
  EXPECT_TRUE(Read<BOOL>([&] { return page.PreviewLoaded(); }));
  const CStringList* files = nullptr;
  OnThread([&] { files = &page.PreviewFiles(); });
  const int made = Read<int>([&] { return static_cast<int>(files->GetCount()); });
  EXPECT_GT(made, 0);
  // A motion preview plays on: stop gives play back.
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kStop)));
  ASSERT_TRUE(Click(CThreeDPage::kStop));
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kPlay)));
  ASSERT_TRUE(Click(CThreeDPage::kPlay));
  EXPECT_EQ(PreviewCalls(), 1u);
  // A frame changed: the next play makes a new preview.
  Drop(3, kPhotos[3]);
  ASSERT_TRUE(Click(CThreeDPage::kStop));
  ASSERT_TRUE(Click(CThreeDPage::kPlay));
  EXPECT_EQ(PreviewCalls(), 2u);
  ASSERT_TRUE(Click(CThreeDPage::kStop));
  EXPECT_EQ(galleryPicture(page.m_hWnd, "center-3d-page-motion-preview"), std::vector<std::string>{});
  // Leaving the page deletes the preview's pictures and empties the frames.
  std::vector<std::string> shown;
  OnThread([&] {
    for (POSITION at = page.PreviewFiles().GetHeadPosition(); at;)
      shown.push_back(static_cast<LPCSTR>(page.PreviewFiles().GetNext(at)));
    sheet.SetActivePage(&mainPage);
  });
  ASSERT_FALSE(shown.empty());
  for (const std::string& file : shown) EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES) << file;
  EXPECT_EQ(Read<int>([&] { return page.FilledFrames(); }), 0);
  EXPECT_EQ(FileOf(0), "");
  // Nothing of the previews stays in the temporary folder.
  EXPECT_EQ(temporaryFiles(), temporaryBefore);
}

// The 3D mode's preview: the stereo picture the 3D library drew from the
// left and the right photo, shown in the preview control; play is offered
// again at once.
TEST_F(ThreeDPageTest, GalleryThe3DPreviewOfTwoPhotos) {
  ASSERT_TRUE(Click(CThreeDPage::kThreeDRadio));
  Drop(0, kPhotos[0]);
  Drop(3, kPhotos[1]);
  ASSERT_TRUE(Click(CThreeDPage::kPlay));
  EXPECT_EQ(PreviewCalls(), 1u);
  EXPECT_TRUE(Read<BOOL>([&] { return page.PreviewLoaded(); }));
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kPlay)));
  EXPECT_FALSE(ui.isEnabled(Control(CThreeDPage::kStop)));
  EXPECT_NE(Read<HBITMAP>([&] { return page.Preview().GetScaledBitmap(); }), nullptr);
  EXPECT_EQ(galleryPicture(page.m_hWnd, "center-3d-page-3d-preview"), std::vector<std::string>{});
}

TEST_F(ThreeDPageTest, AMorphWithOnePictureRunsNothing) {
  ASSERT_TRUE(Click(CThreeDPage::kMorphRadio));
  EXPECT_EQ(ui.text(Control(CThreeDPage::kModeTitle)), "Morph: one picture into another");
  Drop(0, kPhotos[0]);
  // Play is offered only for two pictures; pressed anyway it runs no task.
  EXPECT_FALSE(ui.isEnabled(Control(CThreeDPage::kPlay)));
  OnThread([&] { page.SendMessage(WM_COMMAND, MAKEWPARAM(CThreeDPage::kPlay, BN_CLICKED), 0); });
  OnThread([&] { page.OnPrintNow(); });
  EXPECT_EQ(threeDCalls(), std::vector<std::string>{});
  EXPECT_FALSE(Read<BOOL>([&] { return page.PreviewLoaded(); }));
  EXPECT_EQ(temporaryFiles(), temporaryBefore);
}

// The print's picture is the task's to write; the name the page made for
// it is deleted after the task, and nothing else is left behind.
TEST_F(ThreeDPageTest, APrintLeavesNoTemporaryFileBehind) {
  Drop(0, kPhotos[0]);
  Drop(3, kPhotos[1]);
  ASSERT_TRUE(Click(CThreeDPage::kMorphRadio));
  ASSERT_TRUE(Click(CThreeDPage::kPlay));
  ASSERT_TRUE(Click(CThreeDPage::kAction));
  bool printed = false;
  for (const std::string& call : threeDCalls())
    if (call.find("Morph") != std::string::npos && call.find("Print") != std::string::npos) printed = true;
  EXPECT_TRUE(printed);
  OnThread([&] { sheet.SetActivePage(&mainPage); });
  EXPECT_EQ(temporaryFiles(), temporaryBefore);
}

// The page's template as an edition may give it, frame 1 (motion mode's
// second) already an owner-drawn button: that frame's set-up stops at its
// first step.
class ThreeDPageOwnerDrawnFrameTest : public ThreeDPageTest {
 protected:
  static constexpr int kBroken = 1;
  void ChangeTemplate() override {
    HMODULE module = resources.module();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(CThreeDPage::kTemplate), RT_DIALOG);
    ASSERT_NE(found, nullptr);
    const void* bytes = LockResource(LoadResource(module, found));
    platform::user::DialogTemplate description;
    ASSERT_TRUE(platform::user::decodeDialogTemplate(bytes, SizeofResource(module, found), description));
    int changed = 0;
    for (platform::user::DialogItem& item : description.items)
      if (item.id == static_cast<DWORD>(CThreeDPage::kFirstFrame + kBroken)) {
        item.style |= BS_OWNERDRAW;
        ++changed;
      }
    ASSERT_EQ(changed, 1);
    changedTemplate = platform::user::encodeDialogTemplate(description);
    page.m_psp.dwFlags |= PSP_DLGINDIRECT;
    page.m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(changedTemplate.data());
  }
  std::vector<BYTE> changedTemplate;
};

// The frame that could not be set up takes no drag (it has no drop target)
// and stays empty when the page deals its pictures out again: they go to
// the frames after it, and the page counts only those.
TEST_F(ThreeDPageOwnerDrawnFrameTest, AFrameWhoseSetUpFailedStaysEmptyAndThePicturesPassItBy) {
  for (int frame = 0; frame < CThreeDPage::kFrames; ++frame) {
    EXPECT_EQ(Read<BOOL>([&] { return page.FrameSetUp(frame); }), frame != kBroken) << frame;
    EXPECT_EQ(Read<bool>([&] { return page.Frame(frame).GetDropTarget()->m_hWnd != nullptr; }), frame != kBroken)
        << frame;
  }
  Drop(0, kPhotos[0]);
  Drop(2, kPhotos[1]);
  Drop(3, kPhotos[2]);
  // Motion chosen again deals the pictures out to the shown frames anew.
  ASSERT_TRUE(Click(CThreeDPage::kMotionRadio));
  ASSERT_TRUE(platform::user::waitForQueueToDrain(main.m_hWnd, 120000));
  EXPECT_EQ(FileOf(0), kPhotos[0]);
  EXPECT_EQ(FileOf(kBroken), "");
  EXPECT_EQ(FileOf(2), kPhotos[1]);
  EXPECT_EQ(FileOf(3), kPhotos[2]);
  EXPECT_EQ(Read<int>([&] { return page.FilledFrames(); }), 3);
  EXPECT_TRUE(ui.isEnabled(Control(CThreeDPage::kPlay)));
  // The preview is made of those three.
  ASSERT_TRUE(Click(CThreeDPage::kPlay));
  EXPECT_EQ(PreviewCalls(), 1u);
  EXPECT_TRUE(Read<BOOL>([&] { return page.PreviewLoaded(); }));
  ASSERT_TRUE(Click(CThreeDPage::kStop));
}

}  // namespace
}  // namespace three_d_page_test

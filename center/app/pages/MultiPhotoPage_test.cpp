// The multi-photo page as a person uses it in a right-side sheet of the
// program's main window, on the center's resources: a preview of the
// simulated all-in-one's glass (its default page of photos) has the query
// task find the photos, the action scans them through the real scan core
// into the chosen folder or a subfolder of it, and the file view opens on
// the folder of the new files. The main window here is the test's: it
// keeps what the page tells it and hands back the photos' rectangles as
// the preview control would, in inches.
#include "center/app/pages/MultiPhotoPage.h"

#include "center/app/pages/MainRightSidePage.h"
#include "center/app/pages/testing/PageHost.h"
#include "center/app/panels/ScanToControlDlg.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/controls/ControlsModule.h"
#include "center/testing/BedPreview.h"
#include "center/testing/CenterResources.h"
#include "center/testing/TaskDialogsDouble.h"
#include "center/testing/TaskDoubles.h"
#include "center/util/AIOLocale.h"
#include "center/util/UtilFunc.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"
#include "scan/testing/ScanRig.h"
#include "sim/Flatbed.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace multi_photo_page_test {
namespace {

using center::pages::testing::Sent;
using center::pages::testing::SheetDouble;
using platform::user::testing::galleryPicture;
using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;
using scan::testing::Road;
using scan::testing::ScanRig;

constexpr UINT kSetRects = 1527, kGetRects = 1528, kPreviewState = 1534, kTaskResult = 1540;
constexpr char kChosen[] = "C:\\Photos";

// The program's main window: keeps the page's messages, takes the photo
// rectangles it posts (preview pixels) and answers the request for them in
// inches as the preview control does; opens no file view but records it.
class PhotoMainWindow : public CWnd, public center::panels::testing::MessageLog<Sent>, public ScannedFileViewer {
 public:
  std::vector<RECT> rects;  // the last rectangles posted, in preview pixels from the top
  float dpi = 1;            // of the preview they were found on
  LONG rows = 0;            // the preview's height in pixels
  bool answerRects = true;
  struct FileView {
    std::string folder, file;
  };
  std::vector<FileView> fileViews;

  BOOL ShowFileInFileView(CString folder, CString file) override {
    fileViews.push_back({static_cast<LPCSTR>(folder), static_cast<LPCSTR>(file)});
    return TRUE;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case kSetRects: {
        sent.push_back({message, wParam, 0});
        // Rows counted from the bottom, as the preview control takes them.
        auto* block = reinterpret_cast<RECT*>(lParam);
        rects.assign(block, block + wParam);
        for (RECT& r : rects) {
          r.top = rows - r.top;
          r.bottom = rows - r.bottom;
        }
        GlobalFree(block);
        return 0;
      }
      case kGetRects: {
        sent.push_back({message, 0, 0});
        if (!answerRects || rects.empty()) return 1;
        auto* block = static_cast<FRECT*>(GlobalAlloc(GMEM_FIXED, rects.size() * sizeof(FRECT)));
        for (size_t i = 0; i < rects.size(); ++i)
          block[i] = FRECT{rects[i].left / dpi, rects[i].top / dpi, rects[i].right / dpi, rects[i].bottom / dpi};
        *reinterpret_cast<int*>(wParam) = static_cast<int>(rects.size());
        *reinterpret_cast<FRECT**>(lParam) = block;
        return 1;
      }
      case kPreviewState:
      case kTaskResult:
        sent.push_back({message, wParam, lParam});
        return 0;
      default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
  }
};

// The page whose folder dialog answers from the test.
class TestedPage : public MultiPhotoPage {
 public:
  std::vector<CString> folderAnswers;  // empty: cancelled
  int folderDialogs = 0;

 protected:
  BOOL ChooseFolder(CString& folder) override {
    ++folderDialogs;
    if (folderAnswers.empty()) return FALSE;
    folder = folderAnswers.front();
    folderAnswers.erase(folderAnswers.begin());
    return TRUE;
  }
};

// Back to a fresh holder's preview and device: the holder is the process's one.
void cleanHolder() {
  const CDevModeHolder fresh;
  CAIOReturn none;
  none.SetAutoCropRect(fresh.GetPreviewArea());
  none.SetPreviewResolution(fresh.GetPreviewResolution());
  GetDevModeHolder().SetPreviewResult(none);
  GetDevModeHolder().SetScanDeviceInfo(fresh.GetScanDeviceInfo());
}

std::string registryFolder() {
  char buffer[260] = {};
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    registry.Open(nullptr, "AIO", 0, KEY_READ);
    DWORD size = sizeof buffer, type = 0;
    registry.Read(reinterpret_cast<BYTE*>(buffer), &size, &type, "MultiPhotoPath");
  } catch (CRegistryException* error) {
    error->Delete();
    return "";
  }
  buffer[sizeof buffer - 1] = 0;
  return buffer;
}

void storeFolder(const char* folder) {
  char buffer[260] = {};
  std::strncpy(buffer, folder, sizeof buffer - 1);
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
  registry.Write("MultiPhotoPath", reinterpret_cast<const BYTE*>(buffer), sizeof buffer, REG_SZ);
}

std::vector<std::string> filesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found{};
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class MultiPhotoPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cleanHolder();
    platform::setRootSetting("codepage", "936");
    platform::setRootSetting("messagebox", "ok");
    ASSERT_NE(resources.module(), nullptr);
    ASSERT_EQ(rig.start(), "");
    GetDevModeHolder().SetScanDeviceName(rig.deviceName().c_str());
    dialogs = center::testing::taskDialogsScript();
    ASSERT_NE(dialogs, nullptr);
    dialogs->reset();
    ASSERT_TRUE(CreateDirectoryA(kChosen, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    storeFolder(kChosen);
    // The windows on a thread of their own, as the driver moves them.
    thread = std::make_unique<WindowThread>([&] {
      InitControlsDLL();
      main.CreateEx(0, nullptr, "Center", WS_POPUP | WS_VISIBLE, CRect(0, 0, 480, 640), nullptr, 0);
      program = std::make_unique<CWinThread>();
      program->m_pMainWnd = &main;
      sheet.AddPage(&mainPage);
      sheet.AddPage(&page);
    });
    ASSERT_NE(main.m_hWnd, nullptr);
  }
  void TearDown() override {
    if (main.m_hWnd)
      OnThread([&] {
        if (sheet.m_hWnd) sheet.DestroyWindow();
        main.DestroyWindow();
        program.reset();
      });
    thread.reset();
    cleanHolder();
  }
  void OnThread(const std::function<void()>& work) {
    ASSERT_TRUE(platform::user::runOnWindowThread(main.m_hWnd, work, 120000));
  }
  template <typename T>
  T Read(const std::function<T()>& read) {
    T value{};
    OnThread([&] { value = read(); });
    return value;
  }
  std::vector<Sent> SentOf(UINT message) {
    return Read<std::vector<Sent>>([&] { return main.of(message); });
  }
  size_t Rects() {
    return Read<size_t>([&] { return main.rects.size(); });
  }
  int GoBacks() {
    return Read<int>([&] { return sheet.goBackCalls; });
  }
  size_t FileViews() {
    return Read<size_t>([&] { return main.fileViews.size(); });
  }
  PhotoMainWindow::FileView LastFileView() {
    return Read<PhotoMainWindow::FileView>([&] { return main.fileViews.back(); });
  }
  CString Folder() {
    return Read<CString>([&] { return page.GetFolder(); });
  }
  int Checked(CButton& box) {
    return Read<int>([&] { return box.GetCheck(); });
  }
  // The sheet made as the main dialog makes it, the page shown as the
  // right-side sheet shows it.
  void ShowPage() {
    OnThread([&] {
      ASSERT_TRUE(sheet.Create(&main, WS_CHILD | WS_VISIBLE));
      if (CTabCtrl* tabs = sheet.GetTabControl()) tabs->ShowWindow(SW_HIDE);
      ASSERT_TRUE(sheet.SetActivePage(&page));
      page.OnPageShown();
    });
  }
  // A preview of the glass as the main dialog takes it, then its notice to
  // the page; the photos' rectangles have reached the main window.
  void Preview() {
    CAIOReturn preview;
    ASSERT_EQ(center::testing::previewTheBed(rig.deviceName(), preview), AIO_TASK_SUCCESS);
    ASSERT_TRUE(GetDevModeHolder().SetPreviewResult(preview));
    if (preview.GetDIB()) GlobalFree(static_cast<HGLOBAL>(preview.GetDIB()));
    const size_t before = SentOf(kSetRects).size();
    OnThread([&] {
      main.dpi = static_cast<float>(GetDevModeHolder().GetPreviewResolution());
      const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(GetDevModeHolder().GetPreviewImage()));
      main.rows = header ? std::abs(header->biHeight) : 0;
      GlobalUnlock(GetDevModeHolder().GetPreviewImage());
      page.OnPreviewDone();
    });
    // Posted on the window's thread: handled once its queue is drained.
    ASSERT_TRUE(platform::user::waitForQueueToDrain(main.m_hWnd, 120000));
    ASSERT_EQ(SentOf(kSetRects).size(), before + 1);
  }
  void Type(int id, const std::string& text) {
    HWND edit = ui.child(page.m_hWnd, id);
    ASSERT_TRUE(ui.focusOn(edit));
    ::SendMessageA(edit, EM_SETSEL, 0, -1);
    if (text.empty()) ASSERT_TRUE(ui.pressKey(edit, VK_DELETE));
    else ASSERT_TRUE(ui.type(edit, text));
  }
  HWND Control(int id) { return ui.child(page.m_hWnd, id); }
  // The action pressed. `ranTask`: its task's result, which it posts, has
  // reached the main window.
  void ClickAction(bool ranTask = false) {
    const size_t results = SentOf(kTaskResult).size();
    ASSERT_TRUE(Click(MultiPhotoPage::kAction));
    if (!ranTask) return;
    ASSERT_TRUE(platform::user::waitForQueueToDrain(main.m_hWnd, 120000));
    ASSERT_EQ(SentOf(kTaskResult).size(), results + 1);
  }
  std::string MessageBoxes() {
    std::ifstream log(platform::rootPath() + "/user/messageboxes.log");
    return std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  }
  // A click beside the last one on the same control: two at one place, so
  // soon after each other, would be a double click.
  bool Click(int id) {
    HWND control = Control(id);
    const RECT place = ui.clientScreenRect(control);
    const LONG beside = (clicks++ % 2) * 3;
    return ui.clickAt(control, POINT{(place.right - place.left) / 2 + beside, (place.bottom - place.top) / 2});
  }

  center::testing::CenterResources resources;
  ScanRig rig{Road::Usb};
  center::testing::TaskDialogsScript* dialogs = nullptr;
  PhotoMainWindow main;
  std::unique_ptr<CWinThread> program;
  SheetDouble sheet;
  MainRightSidePage mainPage;
  TestedPage page;
  std::unique_ptr<WindowThread> thread;
  UiDriver ui{120000};
  int clicks = 0;
};

TEST_F(MultiPhotoPageTest, ShownWithoutAPreviewTheActionWaitsUntilAPreviewFoundThePhotos) {
  EXPECT_EQ(page.m_nPageKind, 1);
  EXPECT_EQ(page.m_nHelpId, 23);
  ShowPage();
  EXPECT_FALSE(ui.isEnabled(Control(MultiPhotoPage::kAction)));
  EXPECT_EQ(SentOf(kPreviewState), (std::vector<Sent>{Sent{kPreviewState, 2, 0}}));
  // Each showing resets the boxes and the name, today's date.
  EXPECT_EQ(ui.text(Control(MultiPhotoPage::kFolderText)), kChosen);
  EXPECT_EQ(Checked(page.m_subfolderBox), BST_UNCHECKED);
  EXPECT_EQ(Checked(page.m_optionBox), BST_CHECKED);
  EXPECT_FALSE(ui.isEnabled(Control(MultiPhotoPage::kSubfolderName)));
  EXPECT_EQ(ui.text(Control(MultiPhotoPage::kSubfolderName)), static_cast<LPCSTR>(CAIOLocale::GetRegionalDate()));

  Preview();
  // Each photo of the default page lies in one rectangle found on the
  // preview (its text lines and colour chart are found as well).
  const auto& photos = sim::DefaultPage::photos();
  const std::vector<RECT> rects = Read<std::vector<RECT>>([&] { return main.rects; });
  const float dpi = Read<float>([&] { return main.dpi; });
  ASSERT_GE(rects.size(), photos.size());
  for (const auto& photo : photos) {
    int holding = 0;
    for (const RECT& r : rects)
      if (r.left / dpi < photo.centreX && r.right / dpi > photo.centreX && r.top / dpi < photo.centreY &&
          r.bottom / dpi > photo.centreY)
        ++holding;
    EXPECT_EQ(holding, 1) << photo.centreX << ", " << photo.centreY;
  }
  EXPECT_TRUE(ui.isEnabled(Control(MultiPhotoPage::kAction)));

  // Shown again with the preview kept: nothing to ask the main window.
  OnThread([&] { page.OnPageShown(); });
  EXPECT_EQ(SentOf(kPreviewState).size(), 1u);
  EXPECT_TRUE(ui.isEnabled(Control(MultiPhotoPage::kAction)));
}

TEST_F(MultiPhotoPageTest, LeavingWithoutAPreviewTellsTheMainWindowAndLeavingWithOneDoesNot) {
  ShowPage();
  OnThread([&] { sheet.SetActivePage(&mainPage); });
  EXPECT_EQ(SentOf(kPreviewState), (std::vector<Sent>{{kPreviewState, 2, 0}, {kPreviewState, 3, 0}}));
  OnThread([&] { sheet.SetActivePage(&page); });
  Preview();
  OnThread([&] { sheet.SetActivePage(&mainPage); });
  EXPECT_EQ(SentOf(kPreviewState).size(), 2u);
}

TEST_F(MultiPhotoPageTest, TheScanSettingsAreColourAt200DotsPerInchOverTheWholeGlassWhateverThePanelSays) {
  ShowPage();
  int intent = -7, colour = -7, brightness = -7, level = -7, resolution = -7;
  AIO_SCAN_AREA area{1, 2, 3, 4, 5};
  OnThread([&] {
    // A black-and-white document on the scan panel.
    mainPage.GetScanPanel().SendMessage(WM_COMMAND, MAKEWPARAM(2159, BN_CLICKED), 0);
    page.GetScanSettings(&intent, &colour, &brightness, &level, &resolution, &area);
  });
  EXPECT_EQ(colour, 2);
  EXPECT_EQ(resolution, 200);
  EXPECT_EQ(area.left, 0.0f);
  EXPECT_EQ(area.top, 0.0f);
  EXPECT_EQ(area.width, 8.5f);
  EXPECT_EQ(area.height, 11.7f);
  EXPECT_EQ(area.memoryHint, 0u);
  // Without a preview no photos are looked for.
  EXPECT_TRUE(SentOf(kSetRects).empty());
}

TEST_F(MultiPhotoPageTest, AFolderMissingFromTheRegistryIsThePicturesFolderAndIsStored) {
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.DeleteValue("MultiPhotoPath");
  } catch (CRegistryException* error) {
    error->Delete();
  }
  char pictures[MAX_PATH] = {};
  ASSERT_TRUE(CUtilFunc::GetMyPicturesDirectory(pictures, sizeof pictures));
  ShowPage();
  EXPECT_STREQ(Folder(), pictures);
  EXPECT_EQ(registryFolder(), pictures);
  EXPECT_EQ(ui.text(Control(MultiPhotoPage::kFolderText)), pictures);
}

TEST_F(MultiPhotoPageTest, BrowsingKeepsAndStoresAFolderThatExistsOnly) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Holiday", nullptr));
  page.folderAnswers = {"C:\\Missing", "C:\\Holiday"};
  ShowPage();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Click(MultiPhotoPage::kBrowseLink));
  EXPECT_EQ(Read<int>([&] { return page.folderDialogs; }), 3);  // the last one cancelled
  EXPECT_STREQ(Folder(), "C:\\Holiday");
  EXPECT_EQ(registryFolder(), "C:\\Holiday");
  EXPECT_EQ(ui.text(Control(MultiPhotoPage::kFolderText)), "C:\\Holiday");
}

TEST_F(MultiPhotoPageTest, TheSubfolderBoxEnablesTheNameWithItsTextSelected) {
  ShowPage();
  ASSERT_TRUE(Click(MultiPhotoPage::kSubfolderBox));
  HWND name = Control(MultiPhotoPage::kSubfolderName);
  EXPECT_TRUE(ui.isEnabled(name));
  EXPECT_EQ(ui.focus(page.m_hWnd), name);
  DWORD start = 0, end = 0;
  ::SendMessageA(name, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, static_cast<DWORD>(ui.text(name).size()));
  ASSERT_TRUE(Click(MultiPhotoPage::kSubfolderBox));
  EXPECT_FALSE(ui.isEnabled(name));
}

// A name refused stops before any scan: the message, the name selected
// again with the focus, the page kept.
TEST_F(MultiPhotoPageTest, ANameWithAColonOrThatIsAPointOrTwoStopsWithTheMessage) {
  ShowPage();
  Preview();
  ASSERT_TRUE(Click(MultiPhotoPage::kSubfolderBox));
  int boxes = 0;
  for (const char* name : {"Trip: June", "..", "."}) {
    SCOPED_TRACE(name);
    Type(MultiPhotoPage::kSubfolderName, name);
    ClickAction();
    const std::string log = MessageBoxes();
    int found = 0;
    for (size_t at = log.find("A folder name cannot hold"); at != std::string::npos;
         at = log.find("A folder name cannot hold", at + 1))
      ++found;
    EXPECT_EQ(found, ++boxes);
    EXPECT_EQ(ui.focus(page.m_hWnd), Control(MultiPhotoPage::kSubfolderName));
  }
  EXPECT_EQ(rig.device().flatbedScans().size(), 1u);  // the preview alone
  EXPECT_TRUE(SentOf(kGetRects).empty());
  EXPECT_EQ(GoBacks(), 0);
  // Nothing was made in the chosen folder.
  EXPECT_TRUE(filesIn(kChosen).empty());
}

// The photos go into the chosen folder, or a subfolder made in it for each
// scan (never inside the last one); the page's folder stays the chosen one.
TEST_F(MultiPhotoPageTest, EachScanPutsOneFilePerPhotoIntoTheChosenFolderOrASubfolderMadeInIt) {
  ShowPage();
  Preview();
  const size_t photos = Rects();
  ASSERT_GT(photos, 0u);
  ASSERT_TRUE(Click(MultiPhotoPage::kOptionBox));
  const struct {
    bool box;
    const char* name;
    std::string folder;  // where the files go
  } cases[] = {
      {true, "", kChosen},  // an empty name: the chosen folder
      {true, "Trip", std::string(kChosen) + "\\Trip"},
      {true, "Beach", std::string(kChosen) + "\\Beach"},  // beside Trip, not inside it
      {false, "", std::string(kChosen) + "\\Later"},      // browsed to, the box off
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    if (c.box != (Checked(page.m_subfolderBox) == BST_CHECKED))
      ASSERT_TRUE(Click(MultiPhotoPage::kSubfolderBox));
    if (c.box) Type(MultiPhotoPage::kSubfolderName, c.name);
    if (!c.box) {
      ASSERT_TRUE(CreateDirectoryA(c.folder.c_str(), nullptr));
      OnThread([&] { page.folderAnswers = {c.folder.c_str()}; });
      ASSERT_TRUE(Click(MultiPhotoPage::kBrowseLink));
    }
    const size_t views = FileViews();
    ClickAction(true);
    ASSERT_EQ(FileViews(), views + 1);
    EXPECT_EQ(LastFileView().folder, c.folder + "\\");
    EXPECT_EQ(LastFileView().file, "");
    size_t images = 0;
    for (const std::string& name : filesIn(c.folder))
      if (name.rfind("IMAGE", 0) == 0) ++images;
    EXPECT_EQ(images, photos);
    EXPECT_EQ(SentOf(kTaskResult).back(), (Sent{kTaskResult, AIO_TASK_SUCCESS, 0}));
    if (c.box) EXPECT_STREQ(Folder(), kChosen);
  }
  EXPECT_TRUE(filesIn(std::string(kChosen) + "\\Trip\\Beach").empty());
  EXPECT_EQ(registryFolder(), std::string(kChosen) + "\\Later");
  // A success keeps the page.
  EXPECT_EQ(GoBacks(), 0);
  // No picture dialog without the option.
  EXPECT_EQ(dialogs->kinds(), std::vector<unsigned>{});
}

TEST_F(MultiPhotoPageTest, WithTheOptionEachPhotoIsShownInThePictureDialogBeforeItIsSaved) {
  // The first photo kept under the dialog's name, then the person stops.
  dialogs->answer(AIO_DLG_ATTACHMENT, {AIO_DLG_GO_ON, AIO_DLG_CANCELLED});
  dialogs->rotation = 0;
  ShowPage();
  Preview();
  ASSERT_GT(Rects(), 1u);
  ClickAction(true);
  EXPECT_EQ(dialogs->kinds(), (std::vector<unsigned>{AIO_DLG_ATTACHMENT, AIO_DLG_ATTACHMENT}));
  EXPECT_EQ(filesIn(kChosen), std::vector<std::string>{"Chosen.jpg"});
  ASSERT_EQ(FileViews(), 1u);
  EXPECT_EQ(LastFileView().folder, std::string(kChosen) + "\\");
}

TEST_F(MultiPhotoPageTest, WithoutRectanglesOrWithAFailedScanThePageGoesBack) {
  ShowPage();
  Preview();
  OnThread([&] { main.answerRects = false; });
  ClickAction();
  EXPECT_EQ(GoBacks(), 1);
  EXPECT_EQ(rig.device().flatbedScans().size(), 1u);
  EXPECT_TRUE(SentOf(kTaskResult).empty());

  // The device gone mid-scan: the task fails, its result is told and logged.
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\CORVEXA", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  const DWORD toFile = 1;
  RegSetValueExA(key, "GUILOG", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toFile), sizeof toFile);
  RegCloseKey(key);
  OnThread([&] { main.answerRects = true; });
  ASSERT_TRUE(Click(MultiPhotoPage::kOptionBox));
  rig.usbDevice()->disconnectAfterScanBytes(20000);
  ClickAction(true);
  EXPECT_EQ(GoBacks(), 2);
  const std::vector<Sent> results = SentOf(kTaskResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].wParam, static_cast<WPARAM>(AIO_TASK_SUCCESS));
  EXPECT_NE(platform::testing::readText("C:\\pnqtgui.log").find("MultiPhotoPage::OnPrintNow failed"), std::string::npos);
  EXPECT_EQ(FileViews(), 0u);
}

TEST_F(MultiPhotoPageTest, GalleryThePageAfterAPreviewOfPhotos) {
  ShowPage();
  Preview();
  EXPECT_EQ(galleryPicture(page.m_hWnd, "center-multi-photo-page"), std::vector<std::string>{});
}

}  // namespace
}  // namespace multi_photo_page_test

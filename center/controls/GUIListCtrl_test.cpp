// The file list over real folders of the root: what it shows and in which
// order, the thumbnails its worker makes at every zoom, the details view,
// long names, check boxes as a person clicks them, the settings it keeps
// across a restart, and the lock the user-interface thread takes from the
// worker.
#include "center/controls/GUIListCtrl.h"

#include "center/controls/testing/FileListPage.h"
#include "center/testing/Pictures.h"
#include "center/util/UtilFunc.h"
#include "platform/base/base.h"
#include "platform/registry/registry.h"
#include "platform/user/testing/Gallery.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace gui_list_ctrl_test {
namespace {

using center::testing::FileListPage;
using center::testing::writePhoto;
using center::testing::writeText;
using Strings = std::vector<std::string>;

constexpr char kPhotos[] = "C:\\photos";

class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(InitControlsDLL(), 0);
    // The edition's texts are Chinese (PRC).
    platform::setRootSetting("codepage", "936");
    ASSERT_TRUE(CreateDirectoryA(kPhotos, nullptr));
  }
  static std::string in(const std::string& name) { return std::string(kPhotos) + "\\" + name; }
  static void photos(const Strings& names) {
    for (const auto& name : names) ASSERT_TRUE(writePhoto(in(name))) << name;
  }
  // The center key's value, as the list stores it.
  static DWORD storedDword(const char* name) {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD value = 0;
    DWORD size = sizeof value;
    try {
      registry.Open(nullptr, "AIO", 0, KEY_READ);
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, nullptr, name);
    } catch (CRegistryException* error) {
      error->Delete();
      return 0xFFFFFFFF;
    }
    return value;
  }
  static void store(const char* name, const BYTE* data, DWORD size, DWORD type) {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, "AIO", 0, KEY_ALL_ACCESS);
    registry.Write(name, data, size, type);
  }
  static void storeDword(const char* name, DWORD value) {
    store(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  }
  static void storeText(const char* name, const std::string& text) {
    store(name, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1), REG_SZ);
  }
};

TEST_F(FileListTest, FilesComeBeforeFoldersAndHiddenEntriesAndOtherFilesAreLeftOut) {
  photos({"b.bmp", "A.bmp", "hidden.bmp"});
  ASSERT_TRUE(SetFileAttributesA(in("hidden.bmp").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(writeText(in("notes.txt"), "not a picture"));
  ASSERT_TRUE(writeText(in("fake.jpg"), "no picture either"));
  for (const char* folder : {"zeta", "alpha", "secret"}) ASSERT_TRUE(CreateDirectoryA(in(folder).c_str(), nullptr));
  ASSERT_TRUE(SetFileAttributesA(in("secret").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));

  FileListPage list(kPhotos);
  EXPECT_EQ(list.ui.items(list.window()), (Strings{"A", "b", "alpha", "zeta"}));
  EXPECT_STREQ(list.ask<const char*>([](CGUIListCtrl& l) { return l.GetCurrentDir(); }), "C:\\photos\\");
  ASSERT_FALSE(list.counts().empty());
  EXPECT_EQ(list.counts().back(), 0);
  // Extensions shown.
  list.on([](CGUIListCtrl& l) { l.ShowExtensions(1); });
  EXPECT_EQ(list.ui.items(list.window()), (Strings{"A.bmp", "b.bmp", "alpha", "zeta"}));
}

TEST_F(FileListTest, EveryZoomShowsRealThumbnailsInItsOwnSlots) {
  photos({"one.bmp", "two.bmp", "three.bmp"});
  ASSERT_TRUE(CreateDirectoryA(in("album").c_str(), nullptr));
  FileListPage list(kPhotos);
  for (const UINT zoom : {44u, 66u, 114u, 260u}) {
    list.on([zoom](CGUIListCtrl& l) {
      l.ZoomLevel(zoom);
      l.RedrawIconItems();
    });
    ASSERT_TRUE(list.waitForThumbnails()) << zoom;
    list.on([zoom](CGUIListCtrl& l) {
      EXPECT_EQ(l.GetViewType(), static_cast<DWORD>(LVS_ICON)) << zoom;
      int width = 0;
      int height = 0;
      ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(l.SendMessage(LVM_GETIMAGELIST, LVSIL_NORMAL)), &width,
                            &height);
      EXPECT_EQ(width, static_cast<int>(zoom));
      EXPECT_EQ(height, static_cast<int>(zoom));
      for (int item = 0; item < l.GetItemCount(); ++item) {
        const tagLVDATA* record = l.GetItemRecord(item);
        // Files first, each in slot item + 2; the folder keeps its picture.
        EXPECT_EQ(record->nImage, item < 3 ? item + 2 : 0) << zoom << " " << item;
      }
    });
    EXPECT_EQ(platform::user::testing::galleryPicture(list.page().window(),
                                                      "controls-file-list-" + std::to_string(zoom)),
              Strings{});
  }
}

TEST_F(FileListTest, TheDetailsViewMakesNoThumbnailsAndSignalsNoWork) {
  photos({"one.bmp", "two.bmp"});
  ASSERT_TRUE(CreateDirectoryA(in("album").c_str(), nullptr));
  FileListPage list(kPhotos, [](CGUIListCtrl& l) { l.ZoomLevel(4); });
  list.on([](CGUIListCtrl& l) {
    l.ZoomLevel(4);
    l.RefreshListContent();
  });
  list.on([](CGUIListCtrl& l) {
    EXPECT_EQ(l.GetViewType(), static_cast<DWORD>(LVS_REPORT));
    EXPECT_EQ(l.GetWorkSignalCount(), 0);
    EXPECT_EQ(l.GetImageListCapacity(), 500);
    EXPECT_EQ(l.GetPageSize(), 24);
    for (int item = 0; item < l.GetItemCount(); ++item) EXPECT_LT(l.GetItemRecord(item)->nImage, 2);
    EXPECT_EQ(std::string(l.GetItemText(0, 1)).substr(std::string(l.GetItemText(0, 1)).size() - 3), " KB");
    // A folder shows a blank in the detail columns; a file its type.
    EXPECT_EQ(std::string(l.GetItemText(2, 1)), " ");
    EXPECT_NE(std::string(l.GetItemText(0, 2)), "");
  });
  EXPECT_EQ(platform::user::testing::galleryPicture(list.page().window(), "controls-file-list-details"), Strings{});
}

TEST_F(FileListTest, SizesRoundUpToKilobytesAndTheClockShowsNoonAsPm) {
  const struct {
    ULONGLONG size;
    const char* shown;
  } sizes[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {1048577, "1025 KB"}};
  for (const auto& c : sizes) EXPECT_EQ(std::string(CGUIListCtrl::SizeText(c.size)), c.shown) << c.size;
  const struct {
    int hour, minute;
    const char* shown;
  } times[] = {{0, 30, "05/01/2026 12:30 AM"},  {1, 5, "05/01/2026 1:05 AM"},   {11, 59, "05/01/2026 11:59 AM"},
               {12, 30, "05/01/2026 12:30 PM"}, {13, 0, "05/01/2026 1:00 PM"},  {23, 59, "05/01/2026 11:59 PM"}};
  for (const auto& c : times)
    EXPECT_EQ(std::string(CGUIListCtrl::TimeText(CTime(2026, 5, 1, c.hour, c.minute, 0))), c.shown) << c.hour;
}

TEST_F(FileListTest, At114NinetyEightEntriesFitTheImageListAndNinetyNineRecycleIt) {
  const struct {
    int files;
    int recycling;
    int images;
  } cases[] = {{98, 0, 100}, {99, 1, 100}};
  for (const auto& c : cases) {
    const std::string folder = in("set" + std::to_string(c.files));
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (int i = 0; i < c.files; ++i) ASSERT_TRUE(writePhoto(folder + "\\p" + std::to_string(100 + i) + ".bmp", 8, 6));
    FileListPage list(folder);
    ASSERT_TRUE(list.ask<bool>([](CGUIListCtrl& l) { return l.GetZoomLevel() == 114; }));
    list.on([&](CGUIListCtrl& l) {
      EXPECT_EQ(l.GetItemCount(), c.files);
      EXPECT_EQ(l.IsRecycling(), c.recycling) << c.files;
      EXPECT_EQ(l.GetImageListCapacity(), 100);
      EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(l.SendMessage(LVM_GETIMAGELIST, LVSIL_NORMAL))),
                std::min(100, c.files + 2));
    });
    if (!c.recycling) {
      ASSERT_TRUE(list.waitForThumbnails(60000));
      continue;
    }
    // The pass covers N - 2 items from the top: the last one waits.
    const HANDLE ended = list.ask<HANDLE>([](CGUIListCtrl& l) { return l.GetPassEndedEvent(); });
    ASSERT_TRUE(list.ui.waitUntil([&] {
      WaitForSingleObject(ended, 200);
      return list.ask<bool>([](CGUIListCtrl& l) { return l.GetItemRecord(97)->nImage >= 2; });
    }));
    list.on([](CGUIListCtrl& l) {
      EXPECT_EQ(l.GetItemRecord(0)->nImage, 2);
      EXPECT_EQ(l.GetItemRecord(97)->nImage, 99);
      EXPECT_EQ(l.GetItemRecord(98)->nImage, 1);
    });
  }
}

TEST_F(FileListTest, AfterScrollingARecyclingListGivesTheNewPageItsThumbnails) {
  for (int i = 0; i < 150; ++i) ASSERT_TRUE(writePhoto(in("p" + std::to_string(100 + i) + ".bmp"), 8, 6));
  FileListPage list(kPhotos);
  ASSERT_TRUE(list.ask<bool>([](CGUIListCtrl& l) { return l.IsRecycling() == 1; }));
  const HANDLE ended = list.ask<HANDLE>([](CGUIListCtrl& l) { return l.GetPassEndedEvent(); });
  const auto waitFor = [&](const std::function<bool(CGUIListCtrl&)>& condition) {
    const DWORD start = GetTickCount();
    while (!list.ask<bool>(condition)) {
      if (GetTickCount() - start > 30000) return false;
      WaitForSingleObject(ended, 1000);
    }
    return true;
  };
  ASSERT_TRUE(waitFor([](CGUIListCtrl& l) { return l.GetItemRecord(97)->nImage == 99; }));
  // The wheel scrolls far down; 500 ms after, the page shown is loaded.
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(0)));
  ASSERT_TRUE(list.ui.wheel(list.window(), POINT{300, 200}, -30));
  int top = 0;
  ASSERT_TRUE(waitFor([&](CGUIListCtrl& l) {
    LVHITTESTINFO hit{};
    hit.pt = POINT{20, 20};
    top = l.HitTest(&hit);
    return top > 97 && l.GetItemRecord(top)->nImage == 2 + top % 98;
  })) << top;
  // What scrolled away gave up its slot.
  list.on([&](CGUIListCtrl& l) { EXPECT_LT(l.GetItemRecord(top - 98 > 0 ? top - 98 : 0)->nImage, 2); });
}

// Bytes of a name in code page 932 (Shift JIS): "写真" repeated.
const std::string kJapaneseName = "\x8E\xCA\x90\x5E\x8E\xCA\x90\x5E\x8E\xCA\x90\x5E\x8E\xCA\x90\x5E\x8E\xCA\x90\x5E";
// And in 936 (GBK): "照片" repeated.
const std::string kChineseName = "\xD5\xD5\xC6\xAC\xD5\xD5\xC6\xAC\xD5\xD5\xC6\xAC\xD5\xD5\xC6\xAC\xD5\xD5\xC6\xAC";

// No double-byte character is cut: every lead byte has its trail byte.
bool wholeCharacters(const std::string& text) {
  for (std::size_t at = 0; at < text.size(); ++at)
    if (IsDBCSLeadByte(static_cast<BYTE>(text[at])) && ++at >= text.size()) return false;
  return true;
}

void setLocale(const char* locale, const char* codePage) {
  platform::setRootSetting("codepage", codePage);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\International", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "Locale", 0, REG_SZ, reinterpret_cast<const BYTE*>(locale),
                           static_cast<DWORD>(std::strlen(locale) + 1)),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(FileListTest, LongNamesEndInDotsWithoutHalfADoubleByteCharacter) {
  setLocale("00000411", "932");
  photos({"abcdefghijklmnopqrstuvwxyz.bmp", kJapaneseName + ".bmp"});
  FileListPage list(kPhotos, [](CGUIListCtrl& l) { l.ZoomLevel(44); });
  const Strings shown = list.ui.items(list.window());
  ASSERT_EQ(shown.size(), 2u);
  for (const std::string& text : shown) {
    ASSERT_GE(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), "...") << text;
    EXPECT_TRUE(wholeCharacters(text)) << text;
  }
  EXPECT_LT(shown[1].size(), kJapaneseName.size());
}

TEST_F(FileListTest, DrawnLabelsOfTheEastAsianLocalesKeepWholeCharacters) {
  setLocale("00000804", "936");
  HDC screen = GetDC(nullptr);
  CDC dc;
  dc.Attach(screen);
  for (int width = 20; width < 120; width += 3) {
    const std::string text = CGUIListCtrl::MakeShortString(&dc, kChineseName.c_str(), width, 4);
    EXPECT_TRUE(wholeCharacters(text)) << width << " " << text;
    if (text != kChineseName) EXPECT_EQ(text.substr(text.size() - 3), "...") << width;
  }
  EXPECT_EQ(std::string(CGUIListCtrl::MakeShortString(&dc, "short", 400, 4)), "short");
  dc.Detach();
  ReleaseDC(nullptr, screen);
}

TEST_F(FileListTest, CheckBoxesToggleOnClickKeepFoldersWithCtrlAndTheFirstWhenTurnedOff) {
  photos({"a.bmp", "b.bmp", "c.bmp"});
  ASSERT_TRUE(CreateDirectoryA(in("album").c_str(), nullptr));
  FileListPage list(kPhotos);
  list.on([](CGUIListCtrl& l) { l.EnableCheckBoxes(1); });
  const auto checked = [&] {
    return list.ask<std::vector<int>>([](CGUIListCtrl& l) {
      std::vector<int> marks;
      for (int item = 0; item < l.GetItemCount(); ++item) marks.push_back(l.GetItemRecord(item)->bChecked);
      return marks;
    });
  };
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(0)));
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(2)));
  EXPECT_EQ(checked(), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(list.counts().back(), 2);
  // Checked items stay selected.
  EXPECT_EQ(list.ask<UINT>([](CGUIListCtrl& l) { return l.GetSelectedCount(); }), 2u);
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(0)));
  EXPECT_EQ(checked(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_EQ(list.counts().back(), 1);
  // A folder's mark goes at the next click without Ctrl, stays with it.
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(3)));
  platform::user::setAsyncKeyState(VK_CONTROL, true);
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(1)));
  platform::user::setAsyncKeyState(VK_CONTROL, false);
  EXPECT_EQ(checked(), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(list.counts().back(), 2);
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(0)));
  EXPECT_EQ(checked(), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(list.counts().back(), 3);
  ASSERT_TRUE(list.waitForThumbnails());
  EXPECT_EQ(platform::user::testing::galleryPicture(list.page().window(), "controls-file-list-check-boxes"), Strings{});

  // Off: only the first chosen item stays selected.
  list.on([](CGUIListCtrl& l) { l.EnableCheckBoxes(0); });
  list.on([](CGUIListCtrl& l) {
    EXPECT_EQ(l.GetSelectedCount(), 1u);
    EXPECT_EQ(l.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(l.GetSelectedItemCount(1), 1);
  });
  // Without check boxes a click chooses one file: the count is 1.
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(2)));
  EXPECT_EQ(list.counts().back(), 1);
  ASSERT_TRUE(list.ui.clickAt(list.window(), list.centreOf(3)));
  EXPECT_EQ(list.counts().back(), 0);
}

TEST_F(FileListTest, TheViewSettingsSurviveARestart) {
  photos({"a.bmp"});
  storeDword("LastViewedFolder", 1);
  {
    FileListPage list(kPhotos);
    list.on([](CGUIListCtrl& l) {
      l.ZoomLevel(66);
      l.ShowExtensions(1);
      l.ShowToolTips(1);
    });
  }
  EXPECT_EQ(storedDword("ZoomLevel"), 66u);
  EXPECT_EQ(storedDword("FileExts"), 1u);
  EXPECT_EQ(storedDword("ToolTips"), 1u);
  FileListPage again("");
  again.on([](CGUIListCtrl& l) {
    EXPECT_EQ(l.GetZoomLevel(), 66u);
    EXPECT_EQ(l.GetShowExts(), 1);
    EXPECT_EQ(l.GetTipsState(), 1);
    EXPECT_STREQ(l.GetCurrentDir(), "C:\\photos\\");
  });
}

// Each pass over the settings finds the center key once and opens it once for
// its reads and once for its writes; a user who may not write the machine's
// key still reads the machine's values and keeps his changes in his own copy.
TEST_F(FileListTest, APlainUserReadsTheMachinesSettingsAndKeepsHisChangesInHisOwnCopy) {
  photos({"a.bmp"});
  CRegistry selection;
  selection.InitMode(CRegistry::MODE_PRODUCT);
  selection.Open(nullptr, "AIO", 0, KEY_READ);
  const std::string path = selection.GetSubkeyPath().str();
  auto raw = [&](HKEY root, const char* name) {
    HKEY key = nullptr;
    DWORD value = 0xFFFFFFFF;
    DWORD size = sizeof value;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return value;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
      value = 0xFFFFFFFF;
    RegCloseKey(key);
    return value;
  };
  const struct {
    const char* administrator;
    HKEY kept;  // where the changes go
  } cases[] = {{"1", HKEY_LOCAL_MACHINE}, {"0", HKEY_CURRENT_USER}};
  for (const auto& c : cases) {
    platform::setRootSetting("administrator", "1");
    storeDword("LastViewedFolder", 1);
    storeDword("ZoomLevel", 66);
    storeDword("FileExts", 0);
    platform::setRootSetting("administrator", c.administrator);
    {
      FileListPage list(kPhotos);
      list.on([&](CGUIListCtrl& l) {
        EXPECT_EQ(l.GetZoomLevel(), 66u) << c.administrator;  // the machine's value
        l.ZoomLevel(260);
        l.ShowExtensions(1);
      });
    }
    EXPECT_EQ(raw(c.kept, "ZoomLevel"), 260u) << c.administrator;
    EXPECT_EQ(raw(c.kept, "FileExts"), 1u) << c.administrator;
    EXPECT_EQ(raw(HKEY_LOCAL_MACHINE, "ZoomLevel"), c.kept == HKEY_LOCAL_MACHINE ? 260u : 66u) << c.administrator;
    EXPECT_EQ(raw(HKEY_LOCAL_MACHINE, "FileExts"), c.kept == HKEY_LOCAL_MACHINE ? 1u : 0u) << c.administrator;
    FileListPage again("");
    again.on([&](CGUIListCtrl& l) {
      EXPECT_EQ(l.GetZoomLevel(), 260u) << c.administrator;
      EXPECT_EQ(l.GetShowExts(), 1) << c.administrator;
      EXPECT_STREQ(l.GetCurrentDir(), "C:\\photos\\") << c.administrator;
    });
  }
}

TEST_F(FileListTest, StoredSettingsOutsideTheirRangesReadAsTheDefaults) {
  const std::string tooLong = "C:\\" + std::string(300, 'x');
  const struct {
    const char* what;
    DWORD zoom;
    std::string folder;
    UINT zoomShown;
  } cases[] = {
      {"a zoom the list has no row for", 77, kPhotos, 114},
      {"a missing folder", 44, "C:\\gone", 44},
      {"a folder too long", 260, tooLong, 260},
      {"a network neighbourhood path", 66, "C:\\NetHood\\server", 66},
  };
  CString fallback;
  CUtilFunc::GetDefaultDirectory(fallback);
  for (const auto& c : cases) {
    storeDword("ZoomLevel", c.zoom);
    storeText("DefaultDir", c.folder);
    FileListPage list("");
    list.on([&](CGUIListCtrl& l) {
      EXPECT_EQ(l.GetZoomLevel(), c.zoomShown) << c.what;
      std::string current = l.GetCurrentDir();
      if (c.folder == kPhotos) EXPECT_EQ(current, "C:\\photos\\") << c.what;
      else EXPECT_EQ(current, fallback.str() + (fallback.Right(1) == "\\" ? "" : "\\")) << c.what;
    });
  }
}

TEST_F(FileListTest, AFolderTooLongOrMissingIsRefusedNotCut) {
  photos({"a.bmp"});
  FileListPage list(kPhotos);
  std::string longFolder = "C:\\" + std::string(240, 'd');
  ASSERT_TRUE(CreateDirectoryA(longFolder.c_str(), nullptr));
  std::string deeper = longFolder + "\\" + std::string(30, 'e');
  std::string missing = "C:\\nowhere";
  list.on([&](CGUIListCtrl& l) {
    SetLastError(0);
    EXPECT_STREQ(l.SetCurrentDir(deeper.data()), "C:\\photos\\");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    EXPECT_STREQ(l.SetCurrentDir(missing.data()), "C:\\photos\\");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(l.GetItemCount(), 1);
    EXPECT_EQ(std::string(l.SetCurrentDir(longFolder.data())), longFolder + "\\");
    EXPECT_EQ(l.GetItemCount(), 0);
  });
}

TEST_F(FileListTest, ClosingThePageWhileThumbnailsAreMadeStopsAndJoinsTheWorker) {
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(writePhoto(in("p" + std::to_string(i) + ".bmp"), 800, 600));
  for (int round = 0; round < 3; ++round) {
    FileListPage list(kPhotos);
    list.on([](CGUIListCtrl& l) {
      l.ZoomLevel(260);
      l.RedrawIconItems();
    });
  }
}

// The list's window procedure as a test sees it: the worker's item steps
// (sent to the list while the worker holds the lock), the items cleared,
// and the list's end, in the order the list handled them.
constexpr UINT kEndTheList = WM_APP + 0x3F0;
WNDPROC listProcedure = nullptr;
std::vector<std::string> handled;
LRESULT CALLBACK tracingList(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CGUIListCtrl::kWorkerReadItem || message == CGUIListCtrl::kWorkerSetImage) handled.emplace_back("step");
  if (message == LVM_DELETEALLITEMS) handled.emplace_back("cleared");
  if (message == kEndTheList) {
    handled.emplace_back("ended");
    ::DestroyWindow(window);
    return 0;
  }
  return CallWindowProcA(listProcedure, window, message, wParam, lParam);
}

// On the page's thread: starts a pass of the worker over a list of large
// photos (16 fill the image list at 260 without recycling) and waits until the worker has sent its next item step, which
// waits for this thread with the lock held.
void holdTheWorkerInAStep(CGUIListCtrl& list) {
  listProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(list.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&tracingList)));
  list.ZoomLevel(260);
  list.RedrawIconItems();
  ASSERT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30000, QS_SENDMESSAGE), WAIT_OBJECT_0);
  // An end of the pass before this one is not the end waited for below.
  WaitForSingleObject(list.GetPassEndedEvent(), 0);
  handled.clear();
}

// Waits for the object while messages sent to this thread are handled.
bool waitHandlingSent(HANDLE object) {
  for (;;) {
    const DWORD woke = MsgWaitForMultipleObjects(1, &object, FALSE, 30000, QS_SENDMESSAGE);
    if (woke == WAIT_OBJECT_0) return true;
    if (woke != WAIT_OBJECT_0 + 1) return false;
    MSG message{};
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
}

TEST_F(FileListTest, TheMainThreadTakesTheLockOnlyOnceTheWorkerHasLeftItsItemStepAnsweringItMeanwhile) {
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(writePhoto(in("p" + std::to_string(100 + i) + ".bmp"), 800, 600));
  FileListPage list(kPhotos);
  std::vector<std::string> whileTaking;
  std::vector<std::string> whileHeld;
  bool passEnded = false;
  list.on([&](CGUIListCtrl& l) {
    holdTheWorkerInAStep(l);
    l.GetLockForMain();
    whileTaking = handled;
    handled.clear();
    // Held, the worker's pass ends without another step reaching the list.
    passEnded = waitHandlingSent(l.GetPassEndedEvent());
    whileHeld = handled;
    l.ReleaseLock();
    SetWindowLongPtrA(l.GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProcedure));
  });
  // The step sent before, and any the worker took the lock for again
  // before this thread woke.
  EXPECT_FALSE(whileTaking.empty());
  EXPECT_EQ(std::count(whileTaking.begin(), whileTaking.end(), "step"), static_cast<long>(whileTaking.size()));
  EXPECT_TRUE(passEnded);
  EXPECT_EQ(whileHeld, Strings{});
  // Nothing was lost: every photo gets its thumbnail once the work goes on.
  list.on([](CGUIListCtrl& l) { l.RedrawIconItems(); });
  EXPECT_TRUE(list.waitForThumbnails(60000));
}

// The list ended by a message handled while the main thread waits for the
// lock: the worker is stopped and joined there, and the wait comes back
// without touching the worker that is gone.
TEST_F(FileListTest, AListEndedWhileTheMainThreadWaitsForTheLockStopsTheWorkerThereOnce) {
  for (int i = 0; i < 16; ++i) ASSERT_TRUE(writePhoto(in("p" + std::to_string(100 + i) + ".bmp"), 800, 600));
  FileListPage list(kPhotos);
  const HWND window = list.window();
  list.on([&](CGUIListCtrl& l) {
    holdTheWorkerInAStep(l);
    // From another thread, as the window's end comes while the worker waits.
    std::thread([window] { ASSERT_TRUE(SendNotifyMessageA(window, kEndTheList, 0, 0)); }).join();
    l.GetLockForMain();
    l.ReleaseLock();
    EXPECT_EQ(l.GetSafeHwnd(), nullptr);
  });
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(std::count(handled.begin(), handled.end(), "ended"), 1);
  EXPECT_GE(std::count(handled.begin(), handled.end(), "step"), 1);
}

}  // namespace
}  // namespace gui_list_ctrl_test

/*
 * Shows the version dialog on test option sets and drives it as a user would, reading its controls
 * by number. A test first makes an OptionLibrary and, where it needs files, installs them in the
 * driver folder. It then passes ShowVersion a callback that clicks and checks while DoModal runs.
 * What outlasts the dialog, such as its result or the recorded shell requests, is checked after
 * ShowVersion returns.
 */
#include "ui/util/VersionDlg.h"

#include "platform/base/base.h"
#include "platform/modules/modules.h"
#include "platform/shell/shell.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/util/CompanionLibrary.h"
#include "ui/util/testing/Surface.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace version_dlg_test {

namespace {

using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

// The parameters are the two options that the tests vary; the rest is a common base. Of the files
// named here, Install provides only PNQTcoms.exe and pnqtver.ini, so the details must cope with
// the others being absent.
std::vector<Option> Edition(DWORD webUpdate = 1, const std::string& legal = "pnqtlegl.txt") {
  return {number("IDO_DISPLAY_PRODUCT_VERSION_FROM_FILE", 1),
          text("IDO_DEFAULTSTRING", "Default"),
          text("IDO_PRODVER", "pnqtver.ini"),
          text("IDO_PRODVERKEYNAME", "Version"),
          text("IDO_PRODVERSECTION", "Product"),
          text("IDO_WINNTPATH", "spool\\drivers\\w32x86\\"),
          text("IDO_FILEQMX", "PNQTcoms.exe"),
          text("IDO_FILEPP_NT", "pnqtprp.dll"),
          text("IDO_FILEPSWX", "pnqtpswx.exe"),
          text("IDO_CORE_NT", "..\\PNQTserv.dll"),
          number("IDO_SOFTWARE2000COPYRIGHT", 0),
          number("IDO_VERSIONDLGLEGALWARRANTYBUTTON", 1),
          number("IDO_SUPPORT_WEBUPDATE", webUpdate),
          text("IDO_LEGALNOTICEFILE", legal)};
}

std::string SystemFolder() {
  char system[MAX_PATH] = {};
  ::GetSystemDirectoryA(system, sizeof system);
  return system;
}

// The closing backslash is needed twice: callers append a file name directly, and MakeFolders
// creates a folder only where a backslash follows its name.
std::string DriverFolder(const char* version) { return SystemFolder() + "\\spool\\drivers\\w32x86\\" + version + "\\"; }

// Creates each level in turn, because CreateDirectoryA makes only the last folder of a path. The
// search starts at index 3 to skip the drive: "C:\a\b\" has backslashes at 4 and 6, giving "C:\a"
// and then "C:\a\b". A level that already exists just makes the call fail, and the result is
// ignored.
void MakeFolders(const std::string& folder) {
  for (std::size_t end = folder.find('\\', 3); end != std::string::npos; end = folder.find('\\', end + 1))
    ::CreateDirectoryA(folder.substr(0, end).c_str(), nullptr);
}

// The installed files: one with a version record, and the product's
// version file.
void Install(const std::string& productVersion) {
  const std::string folder = DriverFolder("3");
  MakeFolders(folder);
  // The library is loaded only to learn its full path. Its copy under the name PNQTcoms.exe then
  // serves as the installed file with a version record.
  HMODULE module = ::LoadLibraryA("util_test_skin.dll");
  ASSERT_NE(module, nullptr);
  char path[MAX_PATH] = {};
  ::GetModuleFileNameA(module, path, sizeof path);
  ::FreeLibrary(module);
  // FALSE lets the copy replace one that an earlier call left behind, so Install can run
  // repeatedly.
  ASSERT_TRUE(::CopyFileA(path, (folder + "PNQTcoms.exe").c_str(), FALSE));
  ::WritePrivateProfileStringA("Product", "Version", productVersion.c_str(), (folder + "pnqtver.ini").c_str());
}

std::string Item(HWND dialog, int id) {
  char buffer[128] = {};
  ::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
  return buffer;
}

// Returns what DoModal returned, so a test can check how the dialog ended. The callback is called
// only once a window titled "About" has been found.
INT_PTR ShowVersion(const std::function<void(UiDriver&, HWND)>& drive) {
  VersionDlg dialog;
  // The serial number stays in this scope until DoModal has returned, so it is valid for as long
  // as the dialog is shown.
  char serial[] = "SN0001";
  dialog.Init(serial);
  return shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                                   [&](UiDriver& ui) {
                                     HWND window = ui.waitFor(Query::ofText("About"));
                                     ASSERT_NE(window, nullptr);
                                     drive(ui, window);
                                   });
}

TEST(VersionDialog, DetailsShowEachFilesVersionAndHideAgain) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  Install("2.0.1");
  const INT_PTR result = ShowVersion([](UiDriver& ui, HWND window) {
    // This is the value Install wrote under Product and Version, the section and key that Edition
    // names. It is shown before the details are opened.
    EXPECT_EQ(Item(window, 8010), "2.0.1");
    // Control 8014 stands for the whole details part here: hidden at first, shown by the first
    // click on 8006 and hidden by the second.
    EXPECT_FALSE(ui.isVisible(ui.child(window, 8014)));
    ASSERT_TRUE(ui.click(ui.child(window, 8006)));
    EXPECT_TRUE(ui.isVisible(ui.child(window, 8014)));
    EXPECT_EQ(ui.text(ui.child(window, 8006)), "<< &Details");
    // The same number that 8010 falls back to in the next test, and not the 2.0.1 of the version
    // file.
    EXPECT_EQ(Item(window, 8012), "1.230.26.0");
    EXPECT_EQ(Item(window, 8014), "4.5.6.7");
    EXPECT_EQ(Item(window, 8016), "Unknown");  // not installed
    EXPECT_EQ(Item(window, 8018), "Unknown");
    EXPECT_EQ(Item(window, 8020), "Core:");
    EXPECT_EQ(Item(window, 8021), "Unknown");  // a name that climbs out of the folder
    EXPECT_EQ(Item(window, 8019), "Copyright (c) the maker. All rights reserved.");
    EXPECT_EQ(galleryPicture(window, "util-version-details"), std::vector<std::string>{});
    // The texts lie on the dark details panel with no box of their own: a
    // corner of each, clear of its letters, shows the panel.
    const RECT frame = ui.screenRect(window);
    for (int id : {8011, 8012, 8021}) {
      const RECT place = ui.screenRect(ui.child(window, id));
      // The pixel is asked for relative to the window, so the frame's origin is taken off the
      // screen position: a right edge at 300 in a frame starting at 100 gives 300 - 2 - 100 = 198.
      // The 2 keeps the point just inside the control.
      EXPECT_EQ(ui::util::testing::windowPixel(window, place.right - 2 - frame.left, place.bottom - 2 - frame.top),
                ::GetSysColor(COLOR_BTNSHADOW))
          << id;
    }
    ASSERT_TRUE(ui.click(ui.child(window, 8006)));
    EXPECT_FALSE(ui.isVisible(ui.child(window, 8014)));
    EXPECT_EQ(ui.text(ui.child(window, 8006)), "&Details >>");
    ASSERT_TRUE(ui.click(ui.child(window, IDCANCEL)));
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST(VersionDialog, TheProductVersionFallsBackToTheFixedOne) {
  // "Default" is the very text that Edition gives as IDO_DEFAULTSTRING, so a version file holding
  // it counts as naming no version.
  for (const char* stored : {"Default", ""}) {
    OptionLibrary options("pnqtjswr.dll", Edition());
    Install(stored);
    ShowVersion([](UiDriver&, HWND window) { EXPECT_EQ(Item(window, 8010), "1.230.26.0"); });
  }
}

TEST(VersionDialog, WebUpdateStartsByPathInTheDriverFolderOrIsHidden) {
  // The system decides the driver subfolder: "2" for nt4, "3" for xp and 2000. In the fourth row
  // the option is off, which hides the button, yet the program's path is still composed.
  const struct {
    const char* os;
    std::vector<Option> options;
    bool shown;
    std::string application;
  } cases[] = {
      {"xp", Edition(1), true, DriverFolder("3") + "pnqtweb.exe"},
      {"2000", Edition(1), true, DriverFolder("3") + "pnqtweb.exe"},
      {"nt4", Edition(1), true, DriverFolder("2") + "pnqtweb.exe"},
      {"xp", Edition(0), false, DriverFolder("3") + "pnqtweb.exe"},
      {"xp", {}, false, ""},  // the option missing reads as 0; no driver folder either
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.os);
    // Set before the dialogs are made, since the expected folder depends on it.
    platform::setRootSetting("os", each.os);
    OptionLibrary options("pnqtjswr.dll", each.options);
    // This dialog is never initialised or shown; ShowVersion makes its own. WebUpdateProgram must
    // therefore get its answer from the settings and options alone.
    VersionDlg dialog;
    ShowVersion([&](UiDriver& ui, HWND window) {
      HWND button = ui.child(window, 8004);
      EXPECT_EQ(ui.isVisible(button), each.shown);
      EXPECT_EQ(ui.isEnabled(button), each.shown);
      // Control 8005 belongs to the button and must appear and vanish with it.
      EXPECT_EQ(ui.isVisible(ui.child(window, 8005)), each.shown);
      if (each.shown) {
        EXPECT_TRUE(ui.click(button));  // nothing there to start: nothing reported
      }
    });
    const util::ProductProgram program = dialog.WebUpdateProgram();
    EXPECT_EQ(program.application, each.application);
  }
  // The setting belongs to the root and not to this test, so it is put to xp whatever row the
  // table ends with.
  platform::setRootSetting("os", "xp");
}

TEST(VersionDialog, TheLegalNoticeOpensOnlyBesideTheLibrary) {
  // A bare file name is opened; one that climbs out of the folder or brings its own full path must
  // lead to no request at all.
  const struct {
    std::string option;
    bool opened;
  } cases[] = {{"pnqtlegl.txt", true}, {"..\\secret.txt", false}, {"C:\\Windows\\win.ini", false}};
  for (const auto& each : cases) {
    OptionLibrary options("pnqtjswr.dll", Edition(1, each.option));
    // Requests are kept outside the dialog. Without clearing them, the one from the first row
    // would still be there when the refused rows expect none.
    platform::shell::clearRequests();
    ShowVersion([](UiDriver& ui, HWND window) { ASSERT_TRUE(ui.click(ui.child(window, 8007))); });
    const auto requests = platform::shell::requests();
    if (each.opened) {
      // Fatal, because the next lines index the first request.
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].file, std::string(util::utilityFolder()) + "\\pnqtlegl.txt");
      EXPECT_EQ(requests[0].verb, "open");
    } else {
      EXPECT_TRUE(requests.empty()) << each.option;
    }
  }
}

}  // namespace

}  // namespace version_dlg_test

/*
 * Runs the dialog modally, clicks its controls by number and compares the printer's registry
 * values with what each choice should store. Edition supplies the product options, InstallSkins
 * the files to be found and StoreSkin an earlier choice; these have to be in place before
 * ShowOptions, because the dialog reads them while it opens. ShowOptions records the opening state
 * first and then hands the window to the test's own steps. Those steps must end by closing the
 * dialog, or DoModal does not return.
 */
#include "ui/util/JSWOptionsDlg.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/ShownWhileDriven.h"
#include "ui/testing/OptionLibrary.h"
#include "ui/testing/PrinterValues.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// Its own namespace: its helpers share their spelling with neighbours'.
namespace jsw_options_dlg_test {

namespace {

using platform::user::runOnWindowThread;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::shownWhileDriven;
using platform::user::testing::UiDriver;
using ui::testing::number;
using ui::testing::Option;
using ui::testing::OptionLibrary;
using ui::testing::text;

// Serves as registry name and as window title, since the dialog shows the printer's name when no
// title is given.
constexpr char kPrinter[] = "Nuvela K470";
constexpr char kHostFolder[] = "C:\\Program Files\\Nuvela K470";

// With these options the dialog looks for skin0.skn, skin1.skn and so on in the host's folder and
// for askin0.skn onwards in the alternate one. The parameter lets a test offer an alternate folder
// that the dialog must refuse.
std::vector<Option> Edition(const std::string& alternateFolder = "Skins") {
  return {text("IDO_JSWDEFAULTSKIN", "skin0.skn"),
          text("IDO_JSWDEFAULTSKINNAMECONVENTION", "skin"),
          text("IDO_JSWALTERNATESKINNAMECONVENTION", "askin"),
          text("IDO_JSWSKINEXTENSION", ".skn"),
          text("IDO_JSWALTSKINDIRECTORY", alternateFolder),
          number("IDO_DEFAULT_JSW_MINIMIZED", 0),
          number("IDO_DEFAULT_SOUND", 1),
          number("IDO_HIDE_SOUND_OPTION", 0),
          number("IDO_HIDE_APPEARANCESTYLE_OPTION", 0),
          text("IDO_SKIN_URL_OVERRIDE", "0"),
          text("IDO_SKIN_SUBURL", "skin.html")};
}

std::string WindowsFolder() {
  char windows[MAX_PATH] = {};
  ::GetWindowsDirectoryA(windows, sizeof windows);
  return windows;
}

// Copies of the test skin library (beside the test program, never loaded
// here: its start-up code leaves a mark) under the given names.
void InstallSkins(const std::string& folder, const std::vector<std::string>& names) {
  char program[MAX_PATH] = {};
  ASSERT_GT(::GetModuleFileNameA(nullptr, program, sizeof program), 0u);
  std::string path = program;
  path = path.substr(0, path.rfind('\\')) + "\\util_test_skin.so";
  // Makes each parent in turn, since CreateDirectory adds one level at a time. The search starts
  // at 3, past "C:\", so "C:\Program Files" is made first and the full folder after the loop.
  // Results are ignored because the folders may exist already.
  for (std::size_t end = folder.find('\\', 3); end != std::string::npos; end = folder.find('\\', end + 1))
    ::CreateDirectoryA(folder.substr(0, end).c_str(), nullptr);
  ::CreateDirectoryA(folder.c_str(), nullptr);
  // An existing copy is overwritten. A failed assertion leaves this helper but not the test that
  // called it.
  for (const std::string& name : names)
    ASSERT_TRUE(::CopyFileA(path.c_str(), (folder + "\\" + name).c_str(), FALSE)) << path;
}

// A stored value of the printer's key, or none.
std::optional<DWORD> Number(const char* subkey, const char* name) {
  return ui::testing::printerNumber(kPrinter, subkey, name);
}

// No value gives an empty optional, which a test can tell apart from an empty stored text.
std::optional<std::string> Text(const char* subkey, const char* name) {
  return ui::testing::printerText(kPrinter, subkey, name);
}

// Writes under the same friendly name and subkey that the dialog reads, so the next dialog finds
// the name as an earlier choice. The size leaves out the terminator, as the dialog's own write
// does.
void StoreSkin(const std::string& name) {
  CRegistry registry;
  registry.SetFriendlyName(kPrinter);
  DWORD disposition = 0;
  registry.Create(disposition, nullptr, "JSW", 0, KEY_ALL_ACCESS);
  registry.Write("JSW Skin", reinterpret_cast<const BYTE*>(name.c_str()), static_cast<DWORD>(name.size()), REG_SZ);
}

// The starting values are ones the tests do not expect, so a dialog that was not found cannot
// pass: -1 is no list position, and both buttons count as enabled where a test wants them
// disabled.
struct Shown {
  INT_PTR result = -1;
  int currentSkin = -1;
  std::vector<CString> skins;
  bool nextEnabled = true;
  bool previousEnabled = true;
};

// Runs the dialog modal while `drive` acts on it, and tells what it
// showed before the driving.
Shown ShowOptions(const std::function<void(UiDriver&, HWND)>& drive) {
  // The order follows the dialog's contract: InitModal records printer, folder and resource module
  // before DoModal creates the window.
  JSWOptionsDlg dialog;
  char serial[] = "SN0001";
  dialog.Init(serial);
  dialog.InitModal(kPrinter, kHostFolder);
  Shown shown;
  shown.result = shownWhileDriven<INT_PTR>([&] { return dialog.DoModal(); },
                                           [&](UiDriver& ui) {
                                             // Found by title, which works because InitModal
                                             // passes none and the printer's name stands in.
                                             HWND window = ui.waitFor(Query::ofText(kPrinter));
                                             // Leaves only this lambda; the fields of Shown then
                                             // keep their starting values.
                                             ASSERT_NE(window, nullptr);
                                             // Window and dialog members belong to the thread that
                                             // runs DoModal, so they are read there and not from
                                             // the driving side. This happens before any click, so
                                             // currentSkin is the opening position, not the final
                                             // one.
                                             runOnWindowThread(
                                                 window,
                                                 [&] {
                                                   shown.currentSkin = dialog.GetCurrentSkin();
                                                   shown.skins = dialog.GetSkinList();
                                                   shown.nextEnabled = ::IsWindowEnabled(::GetDlgItem(window, 8027));
                                                   shown.previousEnabled =
                                                       ::IsWindowEnabled(::GetDlgItem(window, 8026));
                                                 },
                                                 10000);
                                             drive(ui, window);
                                           });
  return shown;
}

// The assertion returns from Click alone, so the caller's next step still runs after a click that
// failed.
void Click(UiDriver& ui, HWND window, int id) { ASSERT_TRUE(ui.click(ui.child(window, id))); }

// Counts on the printer having no stored values yet. The dialog is cancelled, so whatever is found
// afterwards was written by the reads at opening and not by OK.
TEST(JobStatusOptions, MissingSettingsShowAndStoreTheEditionsDefaults) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  InstallSkins(kHostFolder, {"skin0.skn"});
  const Shown shown = ShowOptions([](UiDriver& ui, HWND window) {
    EXPECT_EQ(ui.checkState(ui.child(window, 8030)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ui.checkState(ui.child(window, 8034)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(galleryPicture(window, "util-job-status-options"), std::vector<std::string>{});
    Click(ui, window, IDCANCEL);
  });
  EXPECT_EQ(shown.result, IDCANCEL);
  // Follows from the edition: a minimized default of 0 is stored as 0, a sound default of 1 with
  // the option not hidden as 1.
  EXPECT_EQ(Number("JSW", "Job Progress Minimized"), 0u);
  EXPECT_EQ(Number("JSW", "Show Process Window"), 1u);
  EXPECT_EQ(Number("XKU", "Sound"), 1u);
  EXPECT_EQ(Text("JSW", "JSW Skin"), "skin0.skn");
  // The default name skin0.skn was stored and is the single entry, so position and last index are
  // both 0 and neither button can be used.
  EXPECT_EQ(shown.currentSkin, 0);
  EXPECT_FALSE(shown.nextEnabled);
  EXPECT_FALSE(shown.previousEnabled);
}

TEST(JobStatusOptions, OkStoresTheDisplayChoiceAndSoundAndCancelStoresNothing) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  // The rows depend on their order, because each dialog opens with what the one before stored.
  // Sound starts at 1, stays 1 in the first row, is toggled to 0 in the second and back to 1 in
  // the third. The last row toggles it and picks "never" but cancels, so it expects the third
  // row's values again.
  const struct {
    int radio;
    bool toggleSound;
    int button;
    DWORD shown, minimized, sound;
  } cases[] = {
      {8032, false, IDOK, 0, 0, 1},     // never show
      {8031, true, IDOK, 1, 1, 0},      // show minimized, sounds off
      {8030, true, IDOK, 1, 0, 1},      // always show
      {8032, true, IDCANCEL, 1, 0, 1},  // nothing changes
  };
  for (const auto& each : cases) {
    const Shown shown = ShowOptions([&](UiDriver& ui, HWND window) {
      Click(ui, window, each.radio);
      if (each.toggleSound) Click(ui, window, 8034);
      Click(ui, window, each.button);
    });
    EXPECT_EQ(shown.result, each.button);
    EXPECT_EQ(Number("JSW", "Show Process Window"), each.shown) << each.radio;
    EXPECT_EQ(Number("JSW", "Job Progress Minimized"), each.minimized) << each.radio;
    EXPECT_EQ(Number("XKU", "Sound"), each.sound) << each.radio;
  }
}

// The list holds two host skins and one alternate, and the stored skin1.skn opens at index 1. One
// step leads to index 2, across the border where SkinPath changes folder.
TEST(JobStatusOptions, NextFromTheLastHostSkinReachesTheAlternateOneAndOkStoresIt) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  InstallSkins(kHostFolder, {"skin0.skn", "skin1.skn"});
  InstallSkins(WindowsFolder() + "\\Skins", {"askin0.skn"});
  StoreSkin("skin1.skn");
  // A test before in this process may have run a skin as code on purpose.
  ::SetEnvironmentVariableA("PNQT_TEST_SKIN_STARTED", nullptr);
  const Shown shown = ShowOptions([](UiDriver& ui, HWND window) {
    Click(ui, window, 8027);
    // Index 2 is the last entry, so Next must be disabled once the step is done.
    EXPECT_FALSE(ui.isEnabled(ui.child(window, 8027)));
    Click(ui, window, IDOK);
  });
  EXPECT_EQ(shown.skins, (std::vector<CString>{"skin0.skn", "skin1.skn", "askin0.skn"}));
  // Still 1 although Next was clicked, as it was recorded before the driving.
  EXPECT_EQ(shown.currentSkin, 1);
  EXPECT_EQ(shown.result, IDOK);
  EXPECT_EQ(Text("JSW", "JSW Skin"), "askin0.skn");
  EXPECT_EQ(Number("JSW", "JSW Skin Change"), 1u);
  // The previews came from the skins as data: none of their code ran.
  EXPECT_EQ(::GetEnvironmentVariableA("PNQT_TEST_SKIN_STARTED", nullptr, 0), 0u);
}

TEST(JobStatusOptions, AStepPastTheListAndAClimbingSkinFolderStoreNothing) {
  OptionLibrary options("pnqtjswr.dll", Edition("..\\Temp"));
  InstallSkins(kHostFolder, {"skin0.skn"});
  // The file really is placed where the climbing path leads, so its absence from the list shows
  // that the folder was refused and not merely empty.
  InstallSkins(WindowsFolder() + "\\..\\Temp", {"askin0.skn"});
  // Matches no installed file. The dialog's starting index 1 lies beyond the single entry and is
  // brought down to 0.
  StoreSkin("gone.skn");
  const Shown shown = ShowOptions([](UiDriver& ui, HWND window) {
    // The buttons are disabled; their commands still arrive from a host.
    runOnWindowThread(
        window, [&] { ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(8027, BN_CLICKED), 0); }, 10000);
    runOnWindowThread(
        window, [&] { ::SendMessageA(window, WM_COMMAND, MAKEWPARAM(8026, BN_CLICKED), 0); }, 10000);
    Click(ui, window, IDOK);
  });
  EXPECT_EQ(shown.skins, (std::vector<CString>{"skin0.skn"}));
  EXPECT_EQ(shown.currentSkin, 0);  // a stored skin not offered: the last of a short list
  EXPECT_EQ(shown.result, IDOK);
  // Steps to 1 and -1 both fall outside the list, so the skin does not count as changed and OK
  // leaves the old name in place, without a change mark.
  EXPECT_EQ(Text("JSW", "JSW Skin"), "gone.skn");
  EXPECT_EQ(Number("JSW", "JSW Skin Change"), std::nullopt);
}

// The machine's settings of a printer installed by an administrator, read
// by a user who may not write them: he sees them, reading makes no key of
// his, and what he chooses is his own while the machine's stay.
TEST(JobStatusOptions, AUserWithoutAdministratorRightsSeesTheMachinesSettingsAndKeepsHisOwn) {
  platform::setRootSetting("os", "xp");
  std::vector<Option> edition = Edition();
  edition.push_back(text("IDO_OEM_INKJET_IDENT", "SOFTWARE\\Nuvela"));
  OptionLibrary options("pnqtjswr.dll", edition);
  InstallSkins(kHostFolder, {"skin0.skn", "skin1.skn"});
  const std::string printerKey =
      std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\") + kPrinter + "\\PrinterDriverData";
  const std::string settings = std::string("SOFTWARE\\Nuvela\\IJPrtSettings\\") + kPrinter + "\\GUI\\";
  // Writes straight to the machine's hive without CRegistry, so the values do not depend on where
  // that class would put them.
  auto setValue = [](const std::string& path, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(
        ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
  };
  const DWORD zero = 0;
  setValue(printerKey, "OriginalFriendlyName", REG_SZ, kPrinter, sizeof kPrinter);
  setValue(settings + "JSW", "Show Process Window", REG_DWORD, &zero, sizeof zero);
  setValue(settings + "JSW", "Job Progress Minimized", REG_DWORD, &zero, sizeof zero);
  // 9 is the length of "skin1.skn" without its terminator.
  setValue(settings + "JSW", "JSW Skin", REG_SZ, "skin1.skn", 9);
  setValue(settings + "XKU", "Sound", REG_DWORD, &zero, sizeof zero);
  // Set after the machine's values are written, because that setup needs the rights the dialog is
  // then denied.
  platform::setRootSetting("administrator", "0");
  auto userKeyExists = [&](const char* subkey) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, (settings + subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return false;
    ::RegCloseKey(key);
    return true;
  };

  Shown shown = ShowOptions([](UiDriver& ui, HWND window) {
    // Show 0 with minimized 0 means "never", which differs from the edition's defaults and so
    // proves the machine's values were read.
    EXPECT_EQ(ui.checkState(ui.child(window, 8032)), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(ui.checkState(ui.child(window, 8034)), static_cast<UINT>(BST_UNCHECKED));
    Click(ui, window, IDCANCEL);
  });
  EXPECT_EQ(shown.currentSkin, 1);
  // A read that failed would have written its default and so made a key for the user.
  EXPECT_FALSE(userKeyExists("JSW"));
  EXPECT_FALSE(userKeyExists("XKU"));

  shown = ShowOptions([](UiDriver& ui, HWND window) {
    Click(ui, window, 8030);
    Click(ui, window, IDOK);
  });
  EXPECT_EQ(shown.result, IDOK);
  shown = ShowOptions([](UiDriver& ui, HWND window) {
    EXPECT_EQ(ui.checkState(ui.child(window, 8030)), static_cast<UINT>(BST_CHECKED));
    Click(ui, window, IDCANCEL);
  });
  // Entry 1 is the machine's skin1.skn; the edition's default skin0.skn would have given 0. OK
  // wrote no skin, since none was paged to.
  EXPECT_EQ(shown.currentSkin, 1);
  EXPECT_TRUE(userKeyExists("JSW"));
  HKEY key = nullptr;
  ASSERT_EQ(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, (settings + "JSW").c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  // Starts at a value that is not expected, so a query that fills in nothing cannot pass for the
  // stored 0.
  DWORD machine = 5;
  DWORD size = sizeof machine;
  EXPECT_EQ(::RegQueryValueExA(key, "Show Process Window", nullptr, nullptr, reinterpret_cast<BYTE*>(&machine), &size),
            ERROR_SUCCESS);
  ::RegCloseKey(key);
  EXPECT_EQ(machine, 0u);
}

TEST(JobStatusOptions, TheLinkOpensTheSkinPageAndHelpNamesEachControlsTopic) {
  OptionLibrary options("pnqtjswr.dll", Edition());
  ShowOptions([](UiDriver& ui, HWND window) {
    HWND link = ui.child(window, 8028);
    ASSERT_NE(link, nullptr);
    runOnWindowThread(
        window,
        [&] {
          // Sends the help message that F1 would cause, with the link as the control concerned.
          // The dialog's table has topic 0 for it, so this checks the separate case in OnHelpInfo.
          HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, 8028, link, 0, {0, 0}};
          ::SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        },
        10000);
    Click(ui, window, IDCANCEL);
  });
  std::ifstream log(platform::rootPath() + "/user/help.log");
  const std::string shown((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // The fields after the help file are the command, 8 being HELP_CONTEXTPOPUP, and the topic 251.
  EXPECT_NE(shown.find(std::string(kHostFolder) + "\\pnqtxku.hlp\t8\t251"), std::string::npos) << shown;
}

}  // namespace

}  // namespace jsw_options_dlg_test

// The uninstaller as a person uses it: pnqtun5c started as a process, its
// questions answered and its windows read with the test driver, and the
// root checked afterwards.
#include "driver/uninstall/resource.h"
#include "driver/uninstall/testing/ModelInstallation.h"
#include "driver/uninstall/testing/UninstallerProcess.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace uninstall::testing;
using platform::user::testing::galleryPicture;
using platform::user::testing::Query;
using platform::user::testing::UiDriver;

// Tests use this key as the sign that the driver is still registered: it survives a refused,
// declined or partial run and goes only when the whole model is removed.
const std::string kDriverKey =
    "System\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3\\Nuvela K470";

// Asks twice: the first call has no buffer and only reports the bytes needed, the second fills the
// buffer. A failure of the second call gives an empty list, the same answer as no printers at all.
std::vector<std::string> printerNames() {
  DWORD needed = 0;
  DWORD returned = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
  // The extra byte keeps the vector non-empty, so data() is a real address even when no printer
  // exists and `needed` is 0.
  std::vector<BYTE> buffer(needed + 1);
  std::vector<std::string> names;
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned)) return names;
  for (DWORD i = 0; i < returned; ++i)
    names.push_back(reinterpret_cast<PRINTER_INFO_2A*>(buffer.data())[i].pPrinterName);
  return names;
}

// Answers the next message box, which must hold `text`.
void answer(const UiDriver& ui, const std::string& text, int button, const char* picture = nullptr) {
  // A failed ASSERT in here leaves only this helper, not the calling test, so the test goes on to
  // its next step after a missing box.
  HWND box = ui.waitForMessageBox();
  ASSERT_NE(box, nullptr) << "no message box saying: " << text;
  EXPECT_NE(ui.messageBoxText(box).find(text), std::string::npos) << ui.messageBoxText(box);
  // The picture has to be compared while the box is still open, so this comes before the button is
  // pressed. An empty list is the expected result.
  if (picture) {
    EXPECT_EQ(galleryPicture(box, picture), std::vector<std::string>{});
  }
  ASSERT_TRUE(ui.answerMessageBox(box, button));
}

class Uninstaller : public ::testing::Test {
 protected:
  UiDriver ui{kBound};
};

// The arguments are near misses of the accepted forms: "D" lacks the hyphen of "-D", "/D" has a
// slash instead, and "dialog" is close to "DIALOGS". A completed removal also exits with 0, so the
// driver key is what proves that nothing ran.
TEST_F(Uninstaller, CommandLinesOtherThanTheRunAndThePreviewEndAtOnce) {
  InstallModel(1);
  for (const char* arguments : {"", "dialog", "/D", "uninstall", "D"}) {
    SCOPED_TRACE(arguments);
    UninstallerProcess program(arguments);
    EXPECT_EQ(program.exitCode(), 0u);
  }
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kDriverKey));
}

TEST_F(Uninstaller, AUserWithoutAdministratorRightsIsRefusedAndNothingIsRemoved) {
  InstallModel(1);
  platform::setRootSetting("administrator", "no");
  UninstallerProcess program("-D");
  answer(ui, "You need administrator rights", IDOK, "pnqtun5c-not-administrator");
  // This is -1 read as an unsigned DWORD. The other runs in these tests end with 0, even the
  // declined and the stopped ones.
  EXPECT_EQ(program.exitCode(), 0xFFFFFFFFu);
  EXPECT_EQ(printerNames(), std::vector<std::string>{"Nuvela K470"});
}

// The box about waiting documents has to be the first one, before the question whether to remove.
// The lower-case "-d" starts the run just as "-D" does.
TEST_F(Uninstaller, QueuedJobsAreReportedFirstAndNothingIsRemoved) {
  InstallModel(1);
  QueueJob("Nuvela K470");
  UninstallerProcess program("-d");
  answer(ui, "Documents are waiting to print on the Nuvela K470", IDOK, "pnqtun5c-pending-jobs");
  EXPECT_EQ(program.exitCode(), 0u);
  EXPECT_EQ(printerNames(), std::vector<std::string>{"Nuvela K470"});
}

TEST_F(Uninstaller, DecliningTheQuestionRemovesNothing) {
  InstallModel(1);
  // Text that follows "-D" directly still starts the normal run, and the question is still asked.
  UninstallerProcess program("-Dsilent");
  answer(ui, "Do you want to remove the Nuvela K470 software", IDNO, "pnqtun5c-confirm");
  EXPECT_EQ(program.exitCode(), 0u);
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kDriverKey));
}

TEST_F(Uninstaller, ARunningProgramOfTheProductStopsTheRunWithItsOwnMessage) {
  InstallModel(1);
  // Registers the test peer under the product program's name, so that the process started below
  // runs under the name the uninstaller looks for.
  ASSERT_TRUE(platform::registerProgram("pnqtqctr.exe", platform::programFolder() + "/kernel_test_peer"));
  // Manual-reset and unsignalled. It is created before the process starts, so that the name exists
  // when the peer waits on it.
  HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, "qctr-quit");
  std::string line = "pnqtqctr.exe wait-event qctr-quit 20000";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION center{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &center));
  {
    UninstallerProcess program("-D");
    // The question comes before the check for running programs, so even a consenting user is
    // stopped, and with exit code 0.
    answer(ui, "Do you want to remove", IDYES);
    answer(ui, "The Nuvela K470 control center is running", IDOK, "pnqtun5c-program-running");
    EXPECT_EQ(program.exitCode(), 0u);
  }
  EXPECT_EQ(printerNames(), std::vector<std::string>{"Nuvela K470"});
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kDriverKey));
  SetEvent(quit);
  WaitForSingleObject(center.hProcess, kBound);
  CloseHandle(center.hProcess);
  CloseHandle(center.hThread);
  CloseHandle(quit);
}

TEST_F(Uninstaller, ChoosingSomeOfThePrintersRemovesOnlyThoseQueues) {
  // With more than one printer the selection dialog follows the question; the tests that install a
  // single printer go straight on without it.
  InstallModel(3);
  UninstallerProcess program("-D");
  answer(ui, "Do you want to remove", IDYES);
  HWND dialog = ui.waitFor(Query::ofText("Select Printers"));
  ASSERT_NE(dialog, nullptr);
  HWND list = ui.child(dialog, IDC_PRINTERS);
  EXPECT_EQ(ui.items(list), (std::vector<std::string>{"Nuvela K470", "Nuvela K470 (Copy 2)", "Nuvela K470 (Copy 3)"}));
  EXPECT_FALSE(ui.isEnabled(ui.child(dialog, IDOK)));
  // The index counts from 0, so 2 picks "(Copy 3)", the third entry of the list checked above.
  ASSERT_TRUE(ui.select(list, 2));
  // The button is enabled by the other process in reaction to the selection, so its state is
  // polled rather than read once.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.isEnabled(ui.child(dialog, IDOK)); }));
  EXPECT_EQ(galleryPicture(dialog, "pnqtun5c-select-printers"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
  answer(ui, "The selected printers have been removed", IDOK, "pnqtun5c-printers-removed");
  EXPECT_EQ(program.exitCode(), 0u);
  EXPECT_EQ(printerNames(), (std::vector<std::string>{"Nuvela K470", "Nuvela K470 (Copy 2)"}));
  // A partial removal takes the chosen queue and its settings key, but the driver stays because
  // the two remaining printers need it.
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kDriverKey));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\IJPrtSettings\\Nuvela K470 (Copy 3)"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\NuvelaInkjet\\IJPrtSettings\\Nuvela K470"));
}

// Two printers bring up the selection dialog, but choosing both leaves nothing behind. The run
// therefore ends with the restart dialog and the driver key gone, not with the message for
// selected printers.
TEST_F(Uninstaller, SelectingEveryPrinterKeepsTheRunAFullUninstallAndASecondRunFindsNothing) {
  InstallModel(2);
  {
    UninstallerProcess program("-D");
    answer(ui, "Do you want to remove", IDYES);
    HWND dialog = ui.waitFor(Query::ofText("Select Printers"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ui.click(ui.child(dialog, IDC_SELECT_ALL)));
    ASSERT_TRUE(ui.click(ui.child(dialog, IDOK)));
    HWND restart = RestartDialog(ui);
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(ui.click(ui.child(restart, IDC_RESTART_LATER)));
    EXPECT_EQ(program.exitCode(), 0u);
  }
  EXPECT_TRUE(printerNames().empty());
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kDriverKey));
  // The first run has removed the model's printers and driver, so this one reports that before
  // asking any question.
  UninstallerProcess again("-D");
  answer(ui, "there is nothing to remove", IDOK, "pnqtun5c-nothing-to-remove");
  EXPECT_EQ(again.exitCode(), 0u);
}

TEST_F(Uninstaller, TheProgressWindowShowsTheStepsAndTheRestartNowRestartsTheMachine) {
  InstallModel(1);
  // The INF's program holds the run in its step until the test lets it go.
  HANDLE go = InstallHeldInfProgram("clean-go");
  UninstallerProcess program("-D");
  answer(ui, "Do you want to remove", IDYES);
  HWND progress = ui.waitFor(Query::ofText("Nuvela Uninstall"));
  ASSERT_NE(progress, nullptr);
  HWND status = ui.child(progress, IDC_STATUS);
  // The status is set by the other process and has to be polled. It stays at this text while the
  // INF's program is held, which also keeps the picture below from changing under the comparison.
  ASSERT_TRUE(ui.waitUntil([&] { return ui.text(status) == "Preparing..."; }));
  EXPECT_EQ(ui.text(ui.child(progress, IDC_PROGRESS_TEXT)), "Removing the printer software");
  EXPECT_EQ(galleryPicture(progress, "pnqtun5c-progress"), std::vector<std::string>{});
  // From here the run goes on; the progress window has to close before the restart dialog is
  // looked for.
  SetEvent(go);
  ASSERT_TRUE(ui.waitUntilGone(progress));
  HWND restart = RestartDialog(ui);
  ASSERT_NE(restart, nullptr);
  EXPECT_EQ(ui.text(ui.child(restart, IDC_RESTART_TEXT)),
            "Restart the computer to finish removing the Nuvela K470 software.");
  EXPECT_EQ(galleryPicture(restart, "pnqtun5c-restart"), std::vector<std::string>{});
  ASSERT_TRUE(ui.click(ui.child(restart, IDC_RESTART_NOW)));
  EXPECT_EQ(program.exitCode(), 0u);
  std::ifstream session(platform::rootPath() + "/user/session.log");
  // The extra parentheses around the first argument keep this from being parsed as a function
  // declaration.
  const std::string recorded((std::istreambuf_iterator<char>(session)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(recorded.empty());
  CloseHandle(go);
}

TEST_F(Uninstaller, AProductFileAnotherProcessHoldsOpenIsMarkedAndGoesAtTheRestart) {
  InstallModel(1);
  // The held file belongs to the driver, so the run will try to delete it while the other process
  // has it open without sharing deletion.
  const std::string held = driverFolder() + "PNQTUI.DLL";
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "held-ready");
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "held-go");
  // Another process reads the file and lets others only read it.
  std::string line = "files_test_peer hold \"" + held + "\" 0x80000000 1 held-ready held-go";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION holder{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &holder));
  // Without this wait the uninstaller could reach the file before it is held and simply delete it.
  ASSERT_EQ(WaitForSingleObject(ready, kBound), WAIT_OBJECT_0);
  {
    UninstallerProcess program("-D");
    answer(ui, "Do you want to remove", IDYES);
    HWND restart = RestartDialog(ui);
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(ui.click(ui.child(restart, IDC_RESTART_LATER)));
    EXPECT_EQ(program.exitCode(), 0u);
  }
  EXPECT_TRUE(Exists(held));
  // A pending move with an empty destination is a deletion at the next restart, so the entry has
  // to name the held file as its source and nothing as its target.
  const auto moves = platform::pendingFileMoves();
  EXPECT_NE(std::find_if(moves.begin(), moves.end(),
                         [&](const auto& move) { return move.source == held && move.destination.empty(); }),
            moves.end());
  SetEvent(go);
  // The holder must have ended before the restart is replayed, since its open handle would still
  // block the deletion.
  EXPECT_EQ(WaitForSingleObject(holder.hProcess, kBound), WAIT_OBJECT_0);
  CloseHandle(holder.hProcess);
  CloseHandle(holder.hThread);
  CloseHandle(ready);
  CloseHandle(go);
  // The restart: the process's handle went with it, the file goes now.
  platform::replayRestartFileOperations();
  EXPECT_FALSE(Exists(held));
}

TEST_F(Uninstaller, LinksInTheFoldersItClearsGoWhileWhatTheyLeadToOutsideTheRootStaysWhole) {
  InstallModel(1);
  platform::testing::OutsideFolder outside;
  ASSERT_TRUE(outside.write("kept.txt", "kept", true));
  ASSERT_TRUE(outside.write("sub/deep.dll", "deep"));
  // Taken before the run, to be compared with the same listing afterwards.
  const std::string before = outside.listing();
  // Every folder the run clears whole, each holding a link to a folder, a
  // link to a file and a link to nothing.
  const std::string spoolFolder = systemFolder() + "\\spool\\drivers\\w32x86\\Nuvela_K47071FF";
  WriteFile(spoolFolder + "\\PNQTCFG.DAT");
  // The second folder lies inside the first, so the links are met both at the top of a cleared
  // folder and one level down.
  const std::vector<std::string> folders = {modelProgramFolder(), modelProgramFolder() + "\\Data", spoolFolder,
                                            programsFolder() + "\\Nuvela K470"};
  for (const std::string& folder : folders) {
    ASSERT_TRUE(platform::testing::plantLink(folder + "\\Linked Folder", outside.path())) << folder;
    ASSERT_TRUE(platform::testing::plantLink(folder + "\\Linked File.lnk", outside.path() + "/kept.txt")) << folder;
    ASSERT_TRUE(platform::testing::plantLink(folder + "\\Dangling.lnk", outside.path() + "/none")) << folder;
  }
  {
    UninstallerProcess program("-D");
    answer(ui, "Do you want to remove", IDYES);
    HWND restart = RestartDialog(ui);
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(ui.click(ui.child(restart, IDC_RESTART_LATER)));
    EXPECT_EQ(program.exitCode(), 0u);
  }
  // A folder can only be removed once it is empty, so its absence shows that all three links went,
  // the dangling one included.
  for (const std::string& folder : folders) EXPECT_FALSE(Exists(folder)) << folder;
  // Had the run followed a link, "kept.txt" or "sub/deep.dll" would be missing from this listing.
  EXPECT_EQ(outside.listing(), before);
}

// The answers below also fix the order, since each call takes the next box that appears. After the
// boxes come the selection dialog and then the restart dialog.
TEST_F(Uninstaller, ThePreviewShowsEveryMessageAndDialogOnceAndRemovesNothing) {
  InstallModel(1);
  UninstallerProcess program("DIALOGS");
  answer(ui, "DIALOG PARAMETER PASSED IN", IDOK);
  // Yes starts no removal here; the next preview box follows, and the printer is still present at
  // the end.
  answer(ui, "Do you want to remove", IDYES);
  answer(ui, "A program of the Nuvela K470 software is running", IDOK);
  answer(ui, "Output Debug String", IDOK);
  answer(ui, "The selected printers have been removed", IDOK);
  answer(ui, "Documents are waiting", IDOK);
  answer(ui, "You need administrator rights", IDOK);
  answer(ui, "An error occurred while loading library: pnqtunrs.dll", IDOK, "pnqtun5c-library-missing");
  answer(ui, "The computer could not be restarted", IDOK, "pnqtun5c-restart-failed");
  HWND select = ui.waitFor(Query::ofText("Select Printers"));
  ASSERT_NE(select, nullptr);
  // The list is empty although one printer is installed: the preview shows the dialog without
  // filling it.
  EXPECT_TRUE(ui.items(ui.child(select, IDC_PRINTERS)).empty());
  // Cancelling does not end the preview, as the restart dialog still follows.
  ASSERT_TRUE(ui.click(ui.child(select, IDCANCEL)));
  HWND restart = RestartDialog(ui);
  ASSERT_NE(restart, nullptr);
  ASSERT_TRUE(ui.click(ui.child(restart, IDC_RESTART_LATER)));
  EXPECT_EQ(program.exitCode(), 0u);
  EXPECT_EQ(printerNames(), std::vector<std::string>{"Nuvela K470"});
}

}  // namespace

// The interface library whose preferences library lacks its entries: a
// copy of the library under another prefix ("TEST") in a folder of its
// own, where "TESTPRP" is a library without any of the six entries. Every
// attempt to load it shows the missing name's message box, and the
// library goes on with its defaults.
#include "driver/common/DriverDevmode.h"
#include "driver/testing/DriverPrinter.h"
#include "driver/testing/InterfacePrinter.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace driver::ui {
namespace {

using platform::user::testing::UiDriver;

TEST(MissingPreferencesTest, EachLoadShowsTheMissingEntryAndTheLibraryGoesOnWithDefaults) {
  ASSERT_TRUE(driver::testing::InstallInterfacePrinter("Plain Printer", "LPT1:"));
  const std::string program = driver::testing::ProgramFolder();
  const std::string folder = driver::testing::DriverFolder3();
  struct Copy {
    const char* from;
    const char* to;
  };
  for (const Copy& copy : {Copy{"PNQTUI5C.so", "TESTUI5C.so"}, Copy{"PNQTSTRN.so", "TESTSTRN.so"},
                           Copy{"pnqtprpb.so", "TESTPRP.so"}, Copy{"PNQTPCFG.so", "TESTPCFG.so"},
                           Copy{"wxhdcfg.so", "TESTcfg.so"}})
    ASSERT_TRUE(CopyFileA((program + copy.from).c_str(), (folder + copy.to).c_str(), FALSE)) << copy.to;
  HMODULE library = LoadLibraryA((folder + "TESTUI5C.dll").c_str());
  ASSERT_NE(library, nullptr) << GetLastError();
  auto capabilities = reinterpret_cast<DrvDeviceCapabilitiesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "DrvDeviceCapabilities")));
  ASSERT_NE(capabilities, nullptr);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Plain Printer"), &printer, nullptr));

  // The defaults of the query load the preferences once: one box.
  DWORD copies = 0;
  std::thread caller([&] { copies = capabilities(printer, nullptr, DC_COPIES, nullptr, nullptr); });
  UiDriver ui;
  HWND box = ui.waitForMessageBox();
  EXPECT_NE(box, nullptr);
  if (box) {
    EXPECT_EQ(ui.messageBoxText(box), "Can not find function.  Using defaults.  Error: 127");
    EXPECT_EQ(platform::user::testing::galleryPicture(box, "driver-missing-preferences"), std::vector<std::string>{});
    EXPECT_TRUE(ui.answerMessageBox(box, IDOK));
  }
  caller.join();
  // The model's capabilities still answer.
  EXPECT_EQ(copies, 99u);
  ClosePrinter(printer);
  FreeLibrary(library);
  platform::spooler::stopSpooler(60000);
}

// Without its string library the library's load routine fails; where the
// system would refuse to load it, its entries refuse.
TEST(MissingPreferencesTest, WithoutItsStringLibraryTheEntriesRefuse) {
  ASSERT_TRUE(driver::testing::InstallInterfacePrinter("Lone Printer", "LPT1:"));
  const std::string folder = driver::testing::DriverFolder3();
  ASSERT_TRUE(CopyFileA((driver::testing::ProgramFolder() + "PNQTUI5C.so").c_str(), (folder + "LONEUI5C.so").c_str(),
                        FALSE));
  HMODULE library = LoadLibraryA((folder + "LONEUI5C.dll").c_str());
  ASSERT_NE(library, nullptr) << GetLastError();
  auto capabilities = reinterpret_cast<DrvDeviceCapabilitiesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "DrvDeviceCapabilities")));
  auto properties = reinterpret_cast<DrvDocumentPropertiesFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "DrvDocumentProperties")));
  ASSERT_TRUE(capabilities && properties);
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>("Lone Printer"), &printer, nullptr));
  EXPECT_EQ(capabilities(printer, nullptr, DC_COPIES, nullptr, nullptr), static_cast<DWORD>(-1));
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  DriverDevmode output{};
  EXPECT_EQ(properties(nullptr, printer, nullptr, &output, nullptr, DM_COPY), -1);
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  ClosePrinter(printer);
  FreeLibrary(library);
}

}  // namespace
}  // namespace driver::ui

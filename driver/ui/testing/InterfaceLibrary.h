// The interface library as the tests use it: a printer of the test driver
// with PNQTUI5C as its configuration file, the library loaded by name with
// its exports, and the preferences double's record.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "driver/testing/InterfacePrinter.h"
#include "driver/testing/PreferencesDouble.h"
#include "platform/compstui/compstui.h"
#include "platform/modules/modules.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <string>

namespace driver::ui::testing {

inline constexpr const char* kPrinter = "Interface Printer";
inline constexpr const char16_t* kPrinterWide = u"Interface Printer";

using DrvDocumentPropertySheetsFunction = LONG (*)(PROPSHEETUI_INFO*, LPARAM);
using DrvQueryJobAttributesFunction = BOOL (*)(HANDLE, void*, DWORD, LPBYTE);

template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class InterfaceLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(driver::testing::InstallInterfacePrinter(kPrinter, "LPT1:"));
    ASSERT_TRUE(OpenPrinterA(const_cast<LPSTR>(kPrinter), &printer, nullptr));
    library = LoadLibraryA("PNQTUI5C.dll");
    ASSERT_NE(library, nullptr) << GetLastError();
    capabilities = ExportOf<DrvDeviceCapabilitiesFunction>(library, "DrvDeviceCapabilities");
    convert = ExportOf<DrvConvertDevModeFunction>(library, "DrvConvertDevMode");
    documentProperties = ExportOf<DrvDocumentPropertiesFunction>(library, "DrvDocumentProperties");
    documentSheets = ExportOf<DrvDocumentPropertySheetsFunction>(library, "DrvDocumentPropertySheets");
    jobAttributes = ExportOf<DrvQueryJobAttributesFunction>(library, "DrvQueryJobAttributes");
    ASSERT_TRUE(capabilities && convert && documentProperties && documentSheets && jobAttributes);
  }
  void TearDown() override {
    if (library) FreeLibrary(library);
    if (printer) ClosePrinter(printer);
    platform::spooler::stopSpooler(60000);
  }

  // The preferences double's record (the double is loaded by the library).
  static driver::testing::PreferencesRecord* preferences() {
    HMODULE double_ = GetModuleHandleA("PNQTPRP.dll");
    if (!double_) return nullptr;
    auto read = ExportOf<driver::testing::PPDoubleRecordFunction>(double_, "PPDoubleRecord");
    return read ? read() : nullptr;
  }

  // The printer's devmode merged with `input` (no sheet).
  DriverDevmode merged(const void* input) {
    DriverDevmode output{};
    const LONG answer = documentProperties(nullptr, printer, const_cast<LPWSTR>(kPrinterWide), &output,
                                           const_cast<void*>(input), DM_COPY | DM_MODIFY);
    EXPECT_EQ(answer, 1);
    return output;
  }

  HANDLE printer = nullptr;
  HMODULE library = nullptr;
  DrvDeviceCapabilitiesFunction capabilities = nullptr;
  DrvConvertDevModeFunction convert = nullptr;
  DrvDocumentPropertiesFunction documentProperties = nullptr;
  DrvDocumentPropertySheetsFunction documentSheets = nullptr;
  DrvQueryJobAttributesFunction jobAttributes = nullptr;
};

}  // namespace driver::ui::testing

// The center's advanced settings sheet on both records of the copy panel,
// from DoModal to its modal loop's first idle (its four pages made and
// filled, the paper and size lists loaded, the sheet shown and painted),
// beside a plain sheet of the same four page templates with nothing of the
// center's in the same run. Each iteration runs both; the center's time is
// the benchmark's, the plain sheet's and the ratio are its counters.
#include "bench/DialogTiming.h"
#include "center/app/settings/AdvPropSheet.h"
#include "center/app/settings/AdvScanSettings.h"
#include "center/controls/ControlsModule.h"
#include "platform/classlib/classlib.h"
#include "platform/modules/modules.h"
#include "platform/user/user.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kSheetTitle = "Advanced Copy Settings";
constexpr const char* kPlainTitle = "Plain Sheet";
constexpr UINT kPageTemplates[] = {17040, 17000, 17056, 17022};

std::string centerResources() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path);
  return folder.substr(0, folder.rfind('\\') + 1) + "center-dialogs\\pnqtaior.dll";
}

void AdvancedSheetStart(benchmark::State& state) {
  HMODULE resources = LoadLibraryExA(centerResources().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!resources || !InitControlsDLL()) {
    state.SkipWithError("the center's or the controls' resources not loaded");
    return;
  }
  AfxSetResourceHandle(resources);
  AIO_ADV_SCAN_SETTINGS scanRecord = center::settings::makeCopyPanelScanSettings(
      AIO_COLOR_COLOR, center::settings::kAutomaticArea, 300, 0, 0);
  AIO_ADV_PRINT_SETTINGS printRecord{};
  printRecord.devMode.dmSize = sizeof(DEVMODEA);
  printRecord.devMode.dmPaperSize = 1;
  printRecord.devMode.dmPrintQuality = -2;
  printRecord.devMode.dmMediaType = 1;
  auto center = [&] {
    AIO_ADV_SCAN_SETTINGS scan = scanRecord;
    AIO_ADV_PRINT_SETTINGS print = printRecord;
    CAdvPropSheet sheet(&scan, &print);
    sheet.DoModal();
  };
  auto plain = [&] {
    std::vector<std::unique_ptr<CPropertyPage>> pages;
    CPropertySheet sheet(kPlainTitle);
    for (UINT page : kPageTemplates) {
      pages.push_back(std::make_unique<CPropertyPage>(page));
      pages.back()->m_psp.dwFlags |= PSP_HASHELP;
      sheet.AddPage(pages.back().get());
    }
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
    sheet.DoModal();
  };
  // The first opening fills what a run keeps; the runs measured come after.
  bench_ui::timeModalBesidePlain(state, center, plain, {kSheetTitle, kPlainTitle}, "a sheet");
  AfxSetResourceHandle(AfxGetInstanceHandle());
  FreeLibrary(resources);
}
BENCHMARK(AdvancedSheetStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

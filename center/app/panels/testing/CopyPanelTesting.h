// What the copy panel's tests share: the printer's DEVMODE the settings
// holder starts with, the edition's options (the usage recorder's among
// them, so that usage events reach the root's usage log) and the usage
// events recorded so far.
#pragma once

#include "center/app/shell/DevModeHolder.h"
#include "platform/files/testing/FileHelpers.h"
#include "platform/kernel/kernel.h"
#include "ui/testing/OptionLibrary.h"

#include <cstring>
#include <string>
#include <vector>

namespace center::panels::testing {

// The controls' own texts are Chinese (PRC): the root's code page shows them.
inline void useControlsCodePage() { platform::setRootSetting("codepage", "936"); }

// The printer's DEVMODE: the whole public record with these fields.
inline void setPrinterDevMode(SHORT paper, SHORT quality, DWORD media) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
  auto* devmode = static_cast<DEVMODEA*>(GlobalLock(block));
  devmode->dmSize = sizeof(DEVMODEA);
  devmode->dmPaperSize = paper;
  devmode->dmPrintQuality = quality;
  devmode->dmMediaType = media;
  devmode->dmCopies = 1;
  GlobalUnlock(block);
  GetDevModeHolder().SetPrinterDevMode(block);
}

inline ui::testing::Option on(const char* name) { return ui::testing::text(name, "\x01"); }

// The usage recorder's options and the test's own.
inline std::vector<ui::testing::Option> editionOptions(std::vector<ui::testing::Option> extra = {}) {
  std::vector<ui::testing::Option> all = {ui::testing::number("IDO_DATA_REC_SUPPORTED", 1),
                                          ui::testing::text("IDO_FARROWGATE_DLL", "pnqtfgpt.dll"),
                                          ui::testing::text("IDO_DATA_RECORDER_DLL", "pnqtfgrc.dll"),
                                          ui::testing::text("IDO_DATARETRIEVER_FILENAME", "pnqtfgrt.dll")};
  all.insert(all.end(), extra.begin(), extra.end());
  return all;
}

// The usage events recorded so far, in order.
inline std::vector<int> usageEvents() {
  std::vector<int> events;
  const std::string log = platform::testing::readText("C:\\usage.log");
  for (size_t at = log.find("number "); at != std::string::npos; at = log.find("number ", at + 1))
    events.push_back(std::atoi(log.c_str() + at + 7));
  return events;
}

inline void forgetUsageEvents() { DeleteFileA("C:\\usage.log"); }

}  // namespace center::panels::testing

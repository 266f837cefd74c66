// What the device monitor's tests share: the edition's configuration
// library where the monitor finds it, the programs it starts replaced by
// recording doubles, printers for the panels, and reading back what the
// monitor left: request records, rundll32's calls, started programs, log
// lines and the tray icon.
#pragma once

#include "platform/base/base.h"
#include "platform/shell/shell.h"
#include "scan/shared/DevmonRequestData.h"

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace monitor_testing {

// The demo edition's configuration (model "Sablequist R7430", maker "DV",
// root "Software\DravikInkjet") as "pnqtcfg" in the printer driver
// folder's "3", where the monitor looks after its own folder.
bool installEditionConfiguration();
// HKLM\ root \ model \ "AIO" of that edition.
std::string centerKey();

// The center program "pnqtaiox", the status host "pnqtpswx" and the photo
// printing program "glyphen" registered as the recording double.
bool registerProgramDoubles();
// The lines the doubles wrote: "command line<TAB>current folder".
std::vector<std::string> startedPrograms();
// Waits (bounded) until the doubles ran `count` times in all.
bool waitForPrograms(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(20));

// rundll32's record of its calls ("what<TAB>library<TAB>entry<TAB>rest").
std::vector<std::string> rundllCalls();
// The same lines without what became of each call (whether the task
// library of the build answered is not the monitor's part).
std::vector<std::string> rundllRequests();
bool waitForRundllCalls(std::size_t count, std::chrono::milliseconds bound = std::chrono::seconds(20));

// The request records waiting under the center key, by value name.
std::map<std::string, std::vector<BYTE>> waitingRequests();
DEVMON_REQUEST_DATA recordOf(const std::vector<BYTE>& bytes);

// A printer of the spooler on `port` whose printer data names its
// original friendly name.
bool installPrinter(const std::string& name, const std::string& port, const std::string& originalName);

// Switches the scan log on (every level) and reads it back.
bool enableScanLog();
std::string scanLogText();
// Waits (bounded) until the scan log holds the text.
bool waitForScanLog(const std::string& text, std::chrono::milliseconds bound = std::chrono::seconds(30));

// The resource id (131, 132, 135) of the icon that the tray shows for
// `window`, comparing its picture with the program's icons; 0 for none.
UINT shownTrayIcon(HWND window, HINSTANCE resources);

}  // namespace monitor_testing

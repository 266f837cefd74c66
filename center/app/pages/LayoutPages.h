// What the poster, resize and N-up pages share: the ids of the page base's
// controls they bind, the main window's messages they send, the look of
// their links and tooltips, and the two jobs (a copy of the glass, a print
// of the chosen files) with the output block of the page; the poster and
// resize pages also their view's status as they are shown and their job.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/app/panels/PanelMessages.h"
#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/AIOReturn.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

#include <functional>
#include <memory>

namespace center::pages {

inline constexpr int kBackButtonId = 1010;
inline constexpr int kActionButtonId = 1011;
inline constexpr int kHeaderBitmapId = 1104;
inline constexpr int kPreviewLinkId = 2016;
inline constexpr int kSecondBitmapId = 2087;

inline constexpr COLORREF kTransparent = 0x00FF00;
inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kLinkColour = 0xB67A62;
// The file view's status texts: a file is chosen, none is.
inline constexpr UINT kChosenText = 1197, kChooseText = 2155;

using center::panels::kMsgGetSelectedScanArea;
using center::panels::kMsgIsFileView;
using center::panels::kMsgJobResult;
using center::panels::kMsgPrintPreview;
using center::panels::kMsgSelectedPaths;
inline constexpr UINT kMsgPreviewState = 1534;
inline constexpr UINT kMsgPreviewSelectedFile = 1535;

// The program's main window's answer; 0 without one.
LRESULT sendToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void postToMain(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The chosen files of the file view (1531, folders included).
CString selectedFiles();
CString resourceText(UINT id);
// A tool whose text does not load gets no tip.
void addToolTip(QzvToolTipCtrl& tips, CWnd& tool, UINT textId);
// The pages' links: picture 142 in every state on white, text and hover in
// `colour`, a link of several lines breaks its words.
void setLinkLook(CGUIUrlLink& link, COLORREF colour);
// Letter in an inch locale, else A4.
short localePaper();
// The center's scan device's friendly name, NULL when it has none.
const char* scanDeviceName();

// The copy and print-file entries of the framework with the page's block.
int runCopy(CAIOBaseTask& task, int intent, const AIO_PRINT_LAYOUT& out, const AIO_SCAN_AREA& area, int brightness,
            DEVMODEA* devmode, const char* device, CAIOReturn& result);
int runPrintFile(CAIOBaseTask& task, int colour, const AIO_PRINT_LAYOUT& out, const CString& files, int brightness,
                 DEVMODEA* devmode, const char* device, CAIOReturn& result);

// The page base's controls the poster and resize pages bind, their title
// being `titleId`.
void bindLayoutPageControls(CDataExchange* exchange, AIORSPropertyPage& page, int titleId);

// The poster or resize page's view as the page is shown: in the file view
// the status text says whether a file is chosen (`fileViewFocus`, if any,
// takes the focus) and the main window previews a chosen one; in the scan
// view the preview link shows (and takes the focus with
// `focusPreviewLink`). True when there is a picture to work on.
bool showLayoutPageView(AIORSPropertyPage& page, transbkstatic& status, CWnd* fileViewFocus, bool focusPreviewLink);

using LayoutTaskMaker = std::function<std::unique_ptr<CAIOBaseTask>(AIO_TASK_TYPE)>;
// The poster or resize page's job with its block: in the file view the
// chosen files printed, else the glass copied (the area asked with
// `areaRequest`) and the result posted to the main window; then Back
// unless the task offers another size. Without a DEVMODE nothing runs and
// the page stays. The failures are logged under the page's `name`, those
// of the jobs only with `logJobFailures`.
void runLayoutJob(AIORSPropertyPage& page, const LayoutTaskMaker& newTask, const AIO_PRINT_LAYOUT& out,
                  DEVMODEA* devmode, WPARAM areaRequest, const char* name, bool logJobFailures);

// Leaving the poster or resize page: the file preview's image is dropped
// and the page's advanced settings are no longer in force.
void leaveLayoutPage(AIORSPropertyPage& page);

}  // namespace center::pages

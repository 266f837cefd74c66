// BasePrintTask: the base of the tasks that print (copy, print, print
// preview's neighbours, template print and template copy). It keeps the
// printer's devmode and the page-layout settings of a job and applies them
// in one step to the driver's private settings inside the devmode and to
// the scan core's send record.
#pragma once

#include "center/tasks/AIOBaseTask.h"
#include "center/tasks/PrintJobWatch.h"
#include "center/util/AIOBorderless.h"
#include "driver/common/TzDevMode.h"
#include "platform/gdi/engine/ddi.h"

// The layout kinds of the print and copy pages.
inline constexpr int AIO_LAYOUT_PERCENTAGE = 1;
inline constexpr int AIO_LAYOUT_FIT_TO_PAGE = 2;
inline constexpr int AIO_LAYOUT_FIT_TO_SIZE = 3;
inline constexpr int AIO_LAYOUT_FIT_TO_SIZE_CLIP = 4;
inline constexpr int AIO_LAYOUT_POSTER = 5;
inline constexpr int AIO_LAYOUT_PAGES_PER_SHEET = 6;
inline constexpr int AIO_POSITION_CENTER = 2;

// The fourteen layout words every print entry receives, in their order.
struct AIO_PRINT_LAYOUT {
  int layoutKind = 0;
  int position = 0;
  int percentage = 0;
  float outputWidth = 0;
  float outputHeight = 0;
  float paperWidth = 0;
  float paperHeight = 0;
  int rotation = 0;
  int unread = 0;
  int posterSize = 0;
  int posterCropMarks = 0;
  int pagesPerSheet = 0;
  int pageOrder = 0;
  int keepPaperSize = 0;
};

// The area that stands for the whole bed: all four of its values -1.
inline bool IsWholeBedArea(const AIO_SCAN_AREA& area) {
  return area.left == -1 && area.top == -1 && area.width == -1 && area.height == -1;
}

// The devmode the callers hand over is the system's wide one, whatever the
// narrow calls name it.
inline DEVMODEW* PublicDevmode(DEVMODEA* devmode) { return reinterpret_cast<DEVMODEW*>(devmode); }

class BasePrintTask : public virtual CAIOBaseTask {
 public:
  BasePrintTask();
  ~BasePrintTask() override;

  void ApplyPrintSettings();
  virtual int CheckFitToSizeDimensionsSwap();
  int ScaleResolution(int resolution);
  void LogPrintQuality();

  // The driver's private record behind the devmode, null when the devmode
  // carries none of ours (a public-only devmode or another driver's).
  static TZDEVMODE* PrivateSettingsOf(DEVMODEA* devmode);

  void SetDevmode(DEVMODEA* devmode) { m_pDevMode = devmode; }
  DEVMODEA* GetDevmode() const { return m_pDevMode; }
  void SetLayout(const AIO_PRINT_LAYOUT& layout) { m_layout = layout; }
  const AIO_PRINT_LAYOUT& GetLayout() const { return m_layout; }
  void SetBrightness(int brightness) { m_nBrightness = brightness; }
  TZDEVMODE* GetPrivateSettings() const { return m_pPrivate; }

 protected:
  // Around a send to the printer: the jobs it queues are followed to their
  // end. FollowPrintJobs gives `sent` unless that was success and a job
  // ended unprinted: then 2, with SC_ERROR_SEND in the result.
  void WatchPrintJobs() { m_jobWatch.Begin(m_szPrinterName); }
  int FollowPrintJobs(int sent, CAIOReturn* result);

  DEVMODEA* m_pDevMode = nullptr;
  TZDEVMODE* m_pPrivate = nullptr;
  AIO_PRINT_LAYOUT m_layout;
  int m_nBrightness = 0;
  CAIOBorderless m_borderless;
  CPrintJobWatch m_jobWatch;
};

namespace center::tasks {
// The print job's name, a string resource of the center's resource library.
inline constexpr UINT kPrintJobNameId = 4041;
// The text of a string resource of the current resource module.
CString ResourceText(UINT id);
}  // namespace center::tasks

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

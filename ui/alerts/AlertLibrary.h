// The alert library's process-wide state: the debug log, the option lookup,
// the usage tracker, the dispatcher, and the resource and bitmap companions
// loaded from the library's own folder. Used on the host's user-interface
// thread only.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"

#include <memory>
#include <string>

namespace alerts {

class PSWMainClass;

class AlertLibrary {
 public:
  static AlertLibrary& Instance();
  ~AlertLibrary();

  CSpy& Spy() { return m_spy; }
  QzvProduct& Product() { return m_product; }
  // An option's text; empty when the edition lacks the option.
  CString OptionText(const char* name) {
    CString value;
    return m_product.GetSetting(value, name, "");
  }
  ActivityTracker& Tracker() { return m_tracker; }
  PSWMainClass& Dispatcher() { return *m_dispatcher; }

  // Loads the resource library (false when it cannot be loaded, after the
  // user was told) and makes it this module's resources.
  bool LoadResources();
  // Loads the bitmap library and starts its chain; a failure is told and
  // the windows draw without their skin.
  void LoadBitmaps();
  // Frees both companions, once no modal window of the library runs.
  void FreeCompanions();
  HMODULE Resources() const { return m_hResources; }
  HMODULE Bitmaps() const { return m_hBitmaps; }
  // The off-screen surface every alert window composes its background in,
  // kept from one paint to the next (paints never nest) and freed with the
  // companions: a fresh one per window cost more than the rest of its paint.
  CBitmap& PaintSurface() { return m_paintSurface; }

  // This library's folder in Windows form with its final backslash, taken
  // from its module handle; empty when it cannot be told.
  static std::string OwnFolder();
  // The library's help file beside it.
  static std::string LibraryHelpFile();
  // The help file the options name: a bare file name beside the module
  // that "IDO_PSW_DLL" names (this library's folder when that module is not
  // loaded); empty when either name is no bare file name.
  CString OptionHelpFile();

  // Counts the exports and window handlers on the stack: objects the
  // dispatcher drops are freed only when none of their code can still run.
  class BusyScope {
   public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
  };
  static int BusyDepth();

  // Modal windows of the library running now; the end of the last one
  // frees companions whose freeing waited for it.
  void ModalRunStarted() { ++m_nModalRuns; }
  void ModalRunEnded();

 private:
  AlertLibrary();

  CSpy m_spy;
  QzvProduct m_product;
  ActivityTracker m_tracker;
  std::unique_ptr<PSWMainClass> m_dispatcher;
  HMODULE m_hResources = nullptr;
  HMODULE m_hBitmaps = nullptr;
  CBitmap m_paintSurface;
  bool m_bFreePending = false;
  int m_nModalRuns = 0;
};

// The fixed names of the companions, beside the library, and its help file.
inline constexpr const char* kResourceLibraryName = "pnqtpswr.dll";
inline constexpr const char* kBitmapLibraryName = "pnqtpswb.dll";
inline constexpr const char* kHelpFileName = "pnqtxku.hlp";

}  // namespace alerts

// The preferences library's process-wide state: the debug log, the option
// lookup and the usage tracker that every part of the library shares, the
// resource and bitmap companions with the count of PPInit calls that keeps
// them loaded, and what the run in progress shares with the start-up timer
// of the main dialog. Used on the driver's user-interface thread only.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/ActivityTracker.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"

#include <map>
#include <string>

class PPMainSheetView;

class PrefsLibrary {
 public:
  static PrefsLibrary& Instance();

  CSpy& Spy() { return m_spy; }
  QzvProduct& Product() { return m_product; }
  ActivityTracker& Tracker() { return m_tracker; }

  // PPInit: loads the companions (once) from this library's own folder and
  // counts the call. PPTerminate: uncounts it, never below zero, and frees
  // the companions with the last one.
  void Init();
  void Terminate();
  int InitCount() const { return m_nInitCount; }
  HMODULE ResourceLibrary() const { return m_hResources; }
  HMODULE BitmapLibrary() const { return m_hBitmaps; }
  // A picture of the bitmap companion, loaded at its first use and kept
  // while the companion stays: the size lists are filled anew with the same
  // pictures at every opening and page change. Null when the companion or
  // the picture is missing; the library owns it.
  HBITMAP KeptPicture(UINT id);

  // This library's folder in Windows form, with its final backslash, taken
  // from its module handle.
  static std::string OwnFolder();

  PPMainSheetView* m_pCurrentMainDialog = nullptr;
  LONG m_lCurrentPortType = 0;

 private:
  PrefsLibrary() = default;

  CSpy m_spy;
  QzvProduct m_product;
  ActivityTracker m_tracker;
  HMODULE m_hResources = nullptr;
  HMODULE m_hBitmaps = nullptr;
  std::map<UINT, HBITMAP> m_pictures;  // of m_hBitmaps
  int m_nInitCount = 0;
};

// The companions' fixed names, beside the library.
inline constexpr const char* kResourceLibraryName = "pnqtprpr.dll";
inline constexpr const char* kBitmapLibraryName = "pnqtprpb.dll";

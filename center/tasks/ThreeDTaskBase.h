// CThreeDTaskBase: what the two 3D effect tasks (ThreeDTask, ThreeDPrintTask)
// share: the effect, the album pages and the picture path the effect's files
// are named after; the pages saved as pictures for the 3D effects library;
// and the 3D progress window, kept alive on a thread of its own while the
// library renders on the task's thread.
//
// The page pictures and the print output are temporary files of the user's
// temporary folder under free names (never beside the caller's picture,
// where a file of the same name would be overwritten and then deleted); the
// preview frames are named after the base path and stay for the caller.
#pragma once

#include "center/tasks/AIOReturn.h"
#include "center/tasks/TaskDlgHandler.h"
#include "platform/classlib/classlib.h"
#include "platform/gdi/gdi.h"

#include <memory>

class CFilledTemplateList;

// The effect kinds; the preview task takes the even ones, the print task
// the odd ones.
inline constexpr int AIO_THREE_D_MOTION_PREVIEW = 0;
inline constexpr int AIO_THREE_D_MOTION_PRINT = 1;
inline constexpr int AIO_THREE_D_3D_PREVIEW = 2;
inline constexpr int AIO_THREE_D_3D_PRINT = 3;
inline constexpr int AIO_THREE_D_MORPH_PREVIEW = 4;
inline constexpr int AIO_THREE_D_MORPH_PRINT = 5;
inline constexpr int AIO_THREE_D_NO_KIND = 9999;

class CThreeDTaskBase {
 public:
  CThreeDTaskBase();
  virtual ~CThreeDTaskBase();
  CThreeDTaskBase(const CThreeDTaskBase&) = delete;
  CThreeDTaskBase& operator=(const CThreeDTaskBase&) = delete;

  // The name rule of the effect's files: the base path with `suffix` put
  // before the extension of its file name ("C:\Album\page.jpg" and "~0" give
  // "C:\Album\page~0.jpg"), at the end of a file name without one. 1 when
  // `out` is not empty.
  int MakeTempName(CString& out, const char* suffix) const;
  // The base path without the extension of its file name: where the
  // library writes the preview frames ("C:\Album\page").
  CString MakeOutputBase() const;
  // Empties the list and adds MakeTempName with 0 to count - 1; 1 when
  // count > 0.
  int MakeNumberedNames(CStringList& names, int count) const;
  // Renders every page of the page list and saves it as a new temporary
  // picture (75 dots per inch for the preview kinds, 200 for the print
  // kinds), in page order. 1 when every page was saved; else 2 and no
  // picture is left.
  int SaveTemplateImages(CStringList& files);
  // With more than one entry: the first two, 1; else 0.
  static int GetPairNames(CStringList& files, CString& first, CString& second);
  // 1: shows the 3D progress window on the progress thread and returns once
  // it showed (or could not be shown); 0: closes it and waits for this
  // task's thread to end, at most kProgressCloseBoundMs.
  void ShowProgress(int on);

  // A new empty file of the temporary folder with the base path's
  // extension ("jpg" when it has none); 0 when none can be made.
  int MakeTempFile(CString& path) const;

  static constexpr DWORD kProgressShownBoundMs = 10000;
  static constexpr DWORD kProgressCloseBoundMs = 10000;
  // How often the progress thread keeps the window alive.
  static constexpr DWORD kProgressBeatMs = 200;

 protected:
  static bool IsPreviewKind(int kind) { return kind == 0 || kind == 2 || kind == 4; }
  static bool IsPrintKind(int kind) { return kind == 1 || kind == 3 || kind == 5; }
  // 1 when the kind is one of `print`'s kinds, there is more than one page
  // and the base path is not empty; else 5.
  int ValidateEffect(bool print) const;
  // What both tasks do before the library renders: with the set-up found
  // `valid` and a result record, the pages saved as pictures and the
  // progress window up. 1 when the library is to render; else the result
  // (nothing shown, no picture left).
  int StartEffect(int valid, CAIOReturn* result, CStringList& pictures);

  int m_nEffectKind = AIO_THREE_D_NO_KIND;
  CString m_strBasePath;
  CFilledTemplateList* m_pPages = nullptr;  // borrowed
  RECT m_rcBounds{};
  RECT m_rcArea{};
  float m_fPrintWidth = 0;
  float m_fPrintHeight = 0;

 private:
  // Where the extension of the base path's file name starts (its "."), or
  // the length of the path when its file name has none.
  int ExtensionStart() const;

  // The progress thread's state, shared with the thread: a thread that
  // outlives its bound keeps it alive on its own.
  struct ProgressWindow;
  static DWORD WINAPI ProgressThread(LPVOID parameter);
  std::shared_ptr<ProgressWindow> m_pProgress;
  HANDLE m_hProgressThread = nullptr;
  DWORD m_dwProgressThreadId = 0;
};

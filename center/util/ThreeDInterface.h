// The center's binding of the 3D effects library "3D.dll" (beside the
// center utilities): motion, morph and 3D pictures, previewed or printed.
// The library is loaded when the object is made; when it cannot be loaded
// or lacks any of its seven entries, every operation answers 2 (last error
// 33). Results are task results: 1 success, 6 lack of memory, 2 anything
// else.
#pragma once

#include "center/util/AIOTypes.h"
#include "center/util/LibInterface.h"
#include "center/util/ThreeDLibrary.h"

class CThreeDInterface : public CLibInterface {
 public:
  CThreeDInterface();
  ~CThreeDInterface() override;

  AIO_TASK_RESULT DoMotionPreview(CStringList& files, CString& out, int* count, int a, int b, int c);
  AIO_TASK_RESULT DoMotionPrint(CStringList& files, CString& out, int a, int b, int c);
  AIO_TASK_RESULT DoMorphPreview(CString& first, CString& second, CString& out, int* count, int a, int b, int c);
  AIO_TASK_RESULT DoMorphPrint(CString& first, CString& second, CString& out, int a, int b, int c);
  // All-zero `bounds` are first computed by the library from `second`
  // (the caller sees them) and taken as the area too.
  AIO_TASK_RESULT Do3DPreview(CString& first, CString& second, CString& out, int* count, int a, int b, int c,
                              RECT& bounds, RECT area);
  AIO_TASK_RESULT DO3DPrint(CString& first, CString& second, CString& out, int a, int b, int c, RECT& bounds,
                            RECT area);

  // The library is not usable.
  static constexpr DWORD kUnusable = 33;

 private:
  int Initialize();
  static AIO_TASK_RESULT InterpretThreeDReturnVal(int result);
  static char* CStringToTChar(const CString& text);
  static int CStringListToTCharPP(CStringList& list, char**& texts);
  static void FreeCStringListToTCharPPMemory(char** texts, int count);
  // Calls `call` with the files as the library's text array, their count
  // and the output text's buffer; the library's answer as a task result.
  template <typename Call>
  AIO_TASK_RESULT WithFileTexts(CStringList& files, CString& out, Call call);
  // Calls `call` with the buffers of the two input texts and the output
  // text; the library's answer as a task result.
  template <typename Call>
  AIO_TASK_RESULT WithPairTexts(CString& first, CString& second, CString& out, Call call);
  // Fills all-zero bounds from the library and makes the area equal to
  // them; the library's answer, 0 when nothing was to compute.
  int CalculateBounds(char* second, RECT& bounds, RECT& area);

  TDIMotionPreviewFunction m_pfnMotionPreview = nullptr;
  TDIMotionPrintFunction m_pfnMotionPrint = nullptr;
  TDI3DPreviewFunction m_pfn3DPreview = nullptr;
  TDI3DPrintFunction m_pfn3DPrint = nullptr;
  TDIMorphPreviewFunction m_pfnMorphPreview = nullptr;
  TDIMorphPrintFunction m_pfnMorphPrint = nullptr;
  TDI3DCalcBndRectFunction m_pfnCalcBndRect = nullptr;
};

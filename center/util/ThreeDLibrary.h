// The 3D effects library "3D.dll", an outside product: its seven entries as
// the center calls them. Each answers 0 for success and 6 for lack of
// memory; texts are file names, the int pointer of a preview receives the
// number of pictures made.
#pragma once

#include "platform/gdi/gdi.h"

using TDIMotionPreviewFunction = int (*)(char** files, int count, char* out, int* made, int a, int b, int c);
using TDIMotionPrintFunction = int (*)(char** files, int count, char* out, int a, int b, int c, int reserved1,
                                       int reserved2);
using TDI3DPreviewFunction = int (*)(char* first, char* second, char* out, int* made, int a, int b, int c, RECT bounds,
                                     RECT area);
using TDI3DPrintFunction = int (*)(char* first, char* second, char* out, int a, int b, int c, int reserved1,
                                   int reserved2, RECT bounds, RECT area);
using TDIMorphPreviewFunction = int (*)(char* first, char* second, char* out, int* made, int a, int b, int c);
using TDIMorphPrintFunction = int (*)(char* first, char* second, char* out, int a, int b, int c, int reserved1,
                                      int reserved2);
using TDI3DCalcBndRectFunction = int (*)(char* second, RECT* bounds);

inline constexpr const char* kThreeDFileName = "3D.dll";
// The entries in the order the interface keeps them.
inline constexpr const char* kThreeDEntryNames[] = {"TDIMotionPreview", "TDIMotionPrint",  "TDI3DPreview",
                                                    "TDI3DPrint",       "TDIMorphPreview", "TDIMorphPrint",
                                                    "TDI3DCalcBndRect"};

// What the library answers.
inline constexpr int kThreeDSuccess = 0;
inline constexpr int kThreeDNoMemory = 6;

// The setup library's disk prompt: asks the user for the disc (or folder)
// that holds a file and answers where it was found.
#pragma once

#include "platform/base/base.h"
#include "platform/user/user.h"

// Answers of SetupPromptForDiskA.
inline constexpr UINT DPROMPT_SUCCESS = 0;
inline constexpr UINT DPROMPT_CANCEL = 1;
inline constexpr UINT DPROMPT_SKIPFILE = 2;
inline constexpr UINT DPROMPT_BUFFERTOOSMALL = 3;
inline constexpr UINT DPROMPT_OUTOFMEMORY = 4;

// Styles of the prompt.
inline constexpr DWORD IDF_NOBROWSE = 0x0001;
inline constexpr DWORD IDF_NOSKIP = 0x0002;
inline constexpr DWORD IDF_NODETAILS = 0x0004;
inline constexpr DWORD IDF_NOCOMPRESSED = 0x0008;
inline constexpr DWORD IDF_CHECKFIRST = 0x0100;
inline constexpr DWORD IDF_NOBEEP = 0x0200;
inline constexpr DWORD IDF_NOFOREGROUND = 0x0400;
inline constexpr DWORD IDF_WARNIFSKIP = 0x0800;

// The prompt's controls (the window's title is the dialog title, "Files
// Needed" when none is given).
inline constexpr int kDiskPromptText = 0x1001;
inline constexpr int kDiskPromptPath = 0x1002;
inline constexpr int kDiskPromptSkip = 0x1003;
inline constexpr int kDiskPromptProblem = 0x1004;

// With IDF_CHECKFIRST a file `fileSought` (or `tagFile` when given) already
// in `pathToSource` answers at once without a window. Otherwise a modal
// window names `diskName`, offers the source folder to edit and answers
// DPROMPT_SUCCESS from OK once the file is in the folder typed (the window
// stays and says so while it is not), DPROMPT_CANCEL from Cancel or
// Escape, DPROMPT_SKIPFILE from Skip (absent with IDF_NOSKIP). On success
// the folder goes to `pathBuffer`; a buffer too small answers
// DPROMPT_BUFFERTOOSMALL. `requiredSize` receives the folder's size with
// its NUL either way. A null buffer only asks the size.
UINT SetupPromptForDiskA(HWND parent, LPCSTR dialogTitle, LPCSTR diskName, LPCSTR pathToSource, LPCSTR fileSought,
                         LPCSTR tagFile, DWORD style, LPSTR pathBuffer, DWORD pathBufferSize, LPDWORD requiredSize);

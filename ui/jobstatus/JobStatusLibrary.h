// The job status library's module-wide state and the helpers its windows
// share: the debug log, the option lookup, the values the exports keep
// between calls, the library's own folder (from its module handle), the
// sound setting and the sounds. Used on the host's user-interface thread
// only.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CSpy.h"
#include "ui/util/HostRecords.h"
#include "ui/util/QzvProduct.h"

// The host callback: one code (2 the window was closed, 9 cancel the job).
using JSWCALLBACK = void (*)(INT code);

extern CSpy theSpy;
extern QzvProduct theProduct;
// The result argument of every text option lookup: the last text read.
extern CString theSettingText;

extern CString g_strPrinterName;
extern INT g_nJobType;
extern INT g_nLabelKind;
extern INT g_nPromptCount;
extern BOOL g_bSoundOn;
extern INT g_nLastPercent;
extern JSWCALLBACK g_pfnJswCallback;
extern HMODULE g_hJswResDll;
extern HMODULE g_hJswBmpDll;
extern HMODULE g_hPromptResDll;
extern HMODULE g_hSavedResHandle;

namespace jobstatus {

inline constexpr const char* kResourceLibraryName = "pnqtjswr.dll";
inline constexpr const char* kBitmapLibraryName = "pnqtjswb.dll";
inline constexpr COLORREF kTransparent = RGB(0, 255, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// This library's folder in Windows form with its final backslash, from its
// own module handle; empty when it cannot be told.
CString OwnFolder();
// The resource library beside this library, by full path.
CString ResourceLibraryPath();

// Whether the job's sounds play: the printer's "XKU" "Sound" value (on when
// it cannot be read), never for label kinds 5, 6 and 7.
BOOL IsJobSoundOn(const CString& printer, INT labelKind);
// Plays a sound file by name, asynchronously or until it has played.
void PlayJobSound(LPCSTR file, bool wait);

// The option's text (kept in theSettingText too) and number.
CString OptionText(LPCSTR name);
bool OptionIs(LPCSTR name, DWORD value);

// A string of the current resource module; empty when it has none.
CString LoadText(UINT id);
// The heading size the texts give: 10 times the number in string 8008.
int TitleSize();
// The character after the first "&" of a caption, or `fallback` when it has
// none.
char HotkeyOf(const CString& caption, char fallback);

// Whether the status alert library's low-ink warning is up (its "Warning"
// mutex exists), tested without keeping a handle.
bool IsWarningWindowUp();

}  // namespace jobstatus

// The printer escapes of the rendering library that both spool modes share,
// and the direct side's answers (DrvEscapeDirect). The journal side
// (DrvEscapeQEMF) answers its own set and records settings into the
// journal; the devmode escapes below answer the same in both modes.
#pragma once

#include "driver/render/Device.h"
#include "platform/gdi/engine/ddi.h"

namespace driver {

inline constexpr ULONG ESC_QUERYESCSUPPORT = 8;
inline constexpr ULONG ESC_SETCOPYCOUNT = 17;
inline constexpr ULONG ESC_PASSTHROUGH = 19;
inline constexpr ULONG EDF_SEPARATOR_DEVMODE = 0x3FFA;
inline constexpr ULONG EDF_DEVMODES_MERGE = 0x3FFD;
inline constexpr ULONG EDF_DEVMODE_COMPATIBLE = 0x3FFE;
inline constexpr ULONG EDF_GET_PHYS_ATTRIB = 0x3FFF;
inline constexpr ULONG SCANNER_JOB = 0x4000;
inline constexpr ULONG SCANNER_NUP = 0x4001;
inline constexpr ULONG SCANNER_POSTER = 0x4002;
inline constexpr ULONG SCANNER_FAST_PATH_COPY = 0x4003;
inline constexpr ULONG SCANNER_MIRROR = 0x4004;
inline constexpr ULONG SCANNER_PAGE_ORDER = 0x4005;
inline constexpr ULONG SCANNER_SEND_DATA = 0x4006;
inline constexpr ULONG IS_SCANNER_JOB = 0x7FFFFFEC;
inline constexpr ULONG ENGINENOTIFYESC = 0x7FFFFFF5;
inline constexpr ULONG SENDBITMAPESC = 0x7FFFFFF7;
inline constexpr ULONG WANTBITMAPESC = 0x7FFFFFF8;
inline constexpr ULONG SENDFONTNAMEESC = 0x7FFFFFF9;
inline constexpr ULONG ISQEMFESC = 0x7FFFFFFA;
inline constexpr ULONG WRITEQEMFTOFILE = 0x7FFFFFFB;
inline constexpr ULONG NOPAGECOUNTESC = 0x7FFFFFFD;
inline constexpr ULONG PAGECOUNTESC = 0x7FFFFFFE;
inline constexpr ULONG ISMANUALFEEDESC = 0x7FFFFFFF;

// Answers as ExtEscape returns them: negative values travel as ULONG.
inline constexpr ULONG kEscapeFailed = static_cast<ULONG>(-1);
inline constexpr ULONG kEscapeCancelled = static_cast<ULONG>(-2);

// 1 when the direct side supports the code, else 0.
ULONG IsEscapeSupported(ULONG code);
ULONG DrvEscapeDirect(SURFOBJ* surface, ULONG escape, ULONG inSize, PVOID in, ULONG outSize, PVOID out);

// The devmode escapes, the same in both modes (sizes checked; input and
// output are the caller's buffers).
ULONG EscapeSeparatorDevmode(ULONG inSize, const void* in, ULONG outSize, void* out);
ULONG EscapeDevmodesMerge(ULONG inSize, const void* in, ULONG outSize, void* out);
ULONG EscapeDevmodeCompatible(ULONG inSize, const void* in, ULONG outSize, void* out);
ULONG EscapeGetPhysAttrib(ULONG inSize, const void* in, ULONG outSize, void* out);
// SCANNER_JOB, SCANNER_MIRROR and SCANNER_PAGE_ORDER on the device's
// devmode copy.
ULONG EscapeScannerSetting(DEVICE& device, ULONG escape, ULONG inSize, const void* in);
// ISMANUALFEEDESC: manual feed (source 4) on a paper other than 274, 275.
ULONG EscapeIsManualFeed(const DEVICE& device);

// The poster's 16 tile flags (32 bits each) in a devmode: the record names
// no place for them, so they take the first 64 of the preferences part's
// unnamed bytes, which travel with the devmode into the journal.
inline constexpr int kPosterTiles = 16;
DWORD PosterTile(const DriverDevmode& devmode, int index);
void SetPosterTile(DriverDevmode& devmode, int index, DWORD flag);

// The journal side's answers. Escapes whose effect the journal itself
// records or holds are answered here too, and `work` tells the journal
// what is left to do: write a devmode record for a copy count that changed
// on an open page, hold the instruction bitmap, or hold the font names
// (the input given). Codes outside the journal's list answer 0.
enum class JournalEscapeWork { None, CopyCountChanged, HoldBitmap, HoldFontNames };
ULONG JournalEscapeAnswer(DEVICE& device, ULONG escape, ULONG inSize, const void* in, ULONG outSize, void* out,
                          JournalEscapeWork& work);
// 1 when the journal side supports the code, else 0.
ULONG IsJournalEscapeSupported(ULONG code);

}  // namespace driver

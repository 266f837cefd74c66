// The driver devmode: the 1700-byte print-settings record that both driver
// libraries share and the page journal carries. The public DEVMODEW (220
// bytes) is followed by a private part of 1480 bytes that begins with the
// preferences library's TZDEVMODE image (596 bytes), so that the printing
// preferences edit it in place, and goes on with the driver's own fields:
// signatures, the chosen quality, the page geometry of the paper, the spool
// mode, the model's capabilities and the edition's registry root.
//
// The record is stored and sent as bytes: every field has a fixed width and
// the offsets below are checked at compile time.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/base/base.h"
#include "platform/gdi/engine/ddi.h"
#include "platform/spooler/spooler.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace driver {

// The public part is the system's wide device mode (platform DDI header).
using ::DEVMODEW;

// The preferences library's narrow record: one definition, the one the
// preferences and the saved settings exchange.
using ::TZDEVMODE;

// A list of model values: entry k of the quality, resolution, quality-value
// and print-mode lists describe the same quality.
inline constexpr int kListEntries = 10;
struct CapsList {
  LONG present;
  WORD defaultValue;
  WORD count;
  WORD entries[kListEntries];
};
static_assert(sizeof(CapsList) == 28);

// The page geometry of the chosen paper, lengths in pixels at the job's
// resolution.
struct PageGeometry {
  LONG cxPaper;
  LONG cyPaper;
  LONG cxPrintable;
  LONG cyPrintable;
  LONG xOffset;
  LONG yOffset;
  LONG xOffsetLandscape;
  DWORD ulPaperReserved;
  DWORD bEnvelope;
  DWORD flPaper;
  DWORD ulPaperCode;
};
static_assert(sizeof(PageGeometry) == 44);

inline constexpr DWORD kPrivateSignature = 0xBC97A4E7;
inline constexpr WORD kPrivateVersion = 312;
inline constexpr WORD kSpecVersion = 0x401;
inline constexpr WORD kDriverVersion = 0xA4E7;
inline constexpr WORD kPublicSize = 220;
inline constexpr WORD kPrivateSize = 1480;
inline constexpr std::size_t kDevmodeSize = 1700;

// Spool modes.
inline constexpr BYTE SPOOL_RAW = 1;
inline constexpr BYTE SPOOL_EMF = 2;
inline constexpr BYTE SPOOL_JOURNAL = 4;
inline constexpr BYTE SPOOL_SYSTEM = 0x40;
inline constexpr BYTE SPOOL_REPLAY = 0x80;

// The record with its public part in either form: the driver keeps the
// wide one; the narrow printing calls hand out the narrow one (DEVMODEA)
// with the same private part behind it, which the center and its tasks
// hold.
template <typename Public>
struct DriverDevmodeOf {
  Public pub;
  TZDEVMODE tz;
  DWORD dmPrivateSignature;
  char dmDriverName[32];
  WORD dmPrivateVersion;
  WORD reserved1;
  DWORD dmPrivateSignature2;
  WORD dmQualityId;
  WORD dmResolution;
  PageGeometry geometry;
  DWORD dmAvailPhys;
  DWORD dmCustomPaperFlags;
  BYTE dmMetricDefault;
  BYTE dmPageEndRecord;
  BYTE reserved2;
  BYTE dmSpoolMode;
  DWORD dmPageContent;
  DWORD dmScannerJob;
  WORD dmPagesPerMinute;
  WORD dmMaxCopies;
  WORD dmCustomPaperItem;
  WORD dmPageCountEscapes;
  WORD dmLifePagesLimit;
  WORD dmSupplyMonitor;
  WORD dmEdgeDetectCap;
  WORD dmDuplexCap;
  WORD dmFirstQualityValue;
  WORD dmCaps10011;
  WORD dmHelpTopic;
  WORD dmUsageLog;
  char dmUsageLogFile[260];
  char dmRegistryRoot[260];
  CapsList dmSourceList;
  CapsList dmTrayList;
  CapsList dmAutoMediaList;
  CapsList dmQualityList;
  CapsList dmResolutionList;
  CapsList dmQualityValueList;
  CapsList dmMediaList;
  CapsList dmPrintModeList;
  DWORD dmPrivateSignature3;
};
using DriverDevmode = DriverDevmodeOf<DEVMODEW>;
using NarrowDriverDevmode = DriverDevmodeOf<DEVMODEA>;
static_assert(sizeof(DriverDevmode) == kDevmodeSize);
static_assert(sizeof(NarrowDriverDevmode) == sizeof(DEVMODEA) + kPrivateSize);
static_assert(offsetof(NarrowDriverDevmode, tz) == sizeof(DEVMODEA));
static_assert(offsetof(DriverDevmode, tz) == 220);
static_assert(offsetof(DriverDevmode, dmPrivateSignature) == 220 + 596);
static_assert(offsetof(DriverDevmode, geometry) == 220 + 644);
static_assert(offsetof(DriverDevmode, dmSpoolMode) == 220 + 699);
static_assert(offsetof(DriverDevmode, dmUsageLogFile) == 220 + 732);
static_assert(offsetof(DriverDevmode, dmSourceList) == 220 + 1252);
static_assert(offsetof(DriverDevmode, dmPrivateSignature3) == 220 + 1476);

// dmFields bits the driver sets.
inline constexpr DWORD DM_ORIENTATION = 0x00000001;
inline constexpr DWORD DM_PAPERSIZE = 0x00000002;
inline constexpr DWORD DM_PAPERLENGTH = 0x00000004;
inline constexpr DWORD DM_PAPERWIDTH = 0x00000008;
inline constexpr DWORD DM_DUPLEX = 0x00001000;
inline constexpr DWORD kDefaultFields = 0x2008F0F;
inline constexpr DWORD kDuplexFields = 0x2009F0F;

inline constexpr SHORT DMORIENT_PORTRAIT = 1;
inline constexpr SHORT DMORIENT_LANDSCAPE = 2;
inline constexpr SHORT DMCOLOR_MONOCHROME = 1;
inline constexpr SHORT DMCOLOR_COLOR = 2;

// Paper kinds.
inline constexpr DWORD PAPER_BANNER = 0x40000000;
inline constexpr DWORD PAPER_ENVELOPE = 0x80000000;
inline constexpr DWORD PAPER_BORDERLESS = 0x10000000;
inline constexpr DWORD PAPER_CUSTOM = 0x8000000;
// A custom item whose margins swap sides (no row of the table has it).
inline constexpr DWORD PAPER_MIRRORED_MARGINS = 0x20000000;
inline constexpr SHORT DMPAPER_CUSTOM = 256;
inline constexpr SHORT DMPAPER_LETTER = 1;
inline constexpr SHORT DMPAPER_A4 = 9;

// A row of the paper table; lengths in 1/1200 inch.
struct PaperRow {
  WORD paperSize;
  LONG width;
  LONG height;
  LONG top;
  LONG bottom;
  LONG left;
  LONG right;
  DWORD kind;
  WORD nameString;
  WORD portraitPicture;
  WORD landscapePicture;
  WORD code;
};
inline constexpr int kPaperRows = 42;
extern const PaperRow kPaperTable[kPaperRows];

// The row of a paper size (bit 15 ignored), or none.
const PaperRow* FindPaper(int paperSize);
// The row, or the first row (letter) for a size the table lacks.
const PaperRow& PaperRowOf(int paperSize);

// A valid driver devmode: the versions, sizes and the three signatures.
bool IsValidDriverDevmode(const DriverDevmode& record);
// Valid and made by the named driver (names compared without case).
bool IsOwnDriverDevmode(const DriverDevmode& record, const char* driverName);

// Model capabilities from the model resource library (RCDATA resources of
// 16-bit values) and the edition configuration library (GetConfigData).
// Missing libraries or resources leave the fields 0.
WORD ReadCapsValue(WORD id, HMODULE library);
// A list resource: present flag, default, count and the entries. A count
// beyond the ten entries of the record or beyond the resource is cut to what
// both hold.
void ReadCapsList(WORD id, HMODULE library, CapsList& list);
void LoadModelCaps(DriverDevmode& record, HMODULE resourceLibrary, HMODULE configLibrary);

// The user's telephone country code (LOCALE_ICOUNTRY), none when unreadable.
std::optional<int> UserCountryCode();
// The country groups of the colour tables: 1, 2 or 3.
int RegionGroup(int countryCode);
bool IsLetterCountry();

// The preferences library's defaults, when it is there.
using PPDefaultGenDevModeFunction = void (*)(TZDEVMODE*);

// Fills the record with the defaults of the model and the edition.
void SetDefaultDevmode(DriverDevmode& record, HMODULE resourceLibrary, HMODULE configLibrary,
                       PPDefaultGenDevModeFunction preferencesDefaults);

// The extents of a custom paper in tenths of a millimetre (DC_MINEXTENT and
// DC_MAXEXTENT), and the most copies a job takes when the model names none.
inline constexpr int kMinPaperWidth = 760;
inline constexpr int kMaxPaperWidth = 2160;
inline constexpr int kMinPaperLength = 1270;
inline constexpr int kMaxPaperLength = 4320;
inline constexpr int kMostCopies = 99;

// The check of a record that came from outside (an application's devmode,
// its private part taken whole, a stored devmode) before a job takes it:
// copies are brought to 1 .. dmMaxCopies in both parts (a private count
// below 1 takes the public one), an orientation other than portrait or
// landscape takes the other part's or portrait, and a custom size without
// area or beyond the extents is refused: the paper becomes the country's
// default. Answers the number of fields changed; the caller computes the
// page geometry again.
int CheckDevmodeFields(DriverDevmode& record);

// Conversions with the narrow preferences record.
void FromTzDevmode(DriverDevmode& record, const TZDEVMODE& tz);
void ToTzDevmode(const DriverDevmode& record, const char16_t* printerName, TZDEVMODE& tz);

// The page geometry of the record's paper, orientation and resolution
// (pixels; in landscape the lengths are those of the turned page). The
// interface library owns the full rules; the rendering library's tests and
// the print command use this plain form.
void ComputePageGeometry(DriverDevmode& record);

// The page geometry of a paper row for the record's settings, in the given
// orientation and resolution (0 or less: the record's dmResolution). Custom
// paper takes the record's private size and flags; margins swap for a
// mirrored custom item while a journal is written or replayed; a printable
// width above eight inches is narrowed unless the paper is borderless;
// mirrored landscape pages (other than banners) print with the bottom and
// left margins on both sides. Lengths are 1/1200 inch, halved at 600 dpi and
// quartered at 300 dpi.
void ComputePageGeometry(PageGeometry& geometry, const PaperRow& row, const DriverDevmode& record, int orientation,
                         int resolution);

// The printer driver directory's "\3\" folder (with its backslash), empty
// when the spooler does not answer it.
std::string DriverFolder();

}  // namespace driver

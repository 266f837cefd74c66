// The document events: GDI calls them in the printing process around the
// calls that reach the rendering library. They make each device context's
// devmode and decide there how the job is spooled, hand the rendering
// library the font names while it writes the page journal, and pass it the
// per-printer settings, the file-output mark, the instruction-sheet picture
// and the lifetime page count through private escapes.
#pragma once

#include "driver/common/DriverDevmode.h"
#include "platform/base/base.h"
#include "platform/gdi/engine/ddi.h"

#include <string>
#include <vector>

namespace driver::ui {

// The escapes the events send (the rendering library answers them).
inline constexpr DWORD QUERYESCSUPPORT = 8;
inline constexpr DWORD ENGINENOTIFYESC = 0x7FFFFFF5;
inline constexpr DWORD SENDBITMAPESC = 0x7FFFFFF7;
inline constexpr DWORD WANTBITMAPESC = 0x7FFFFFF8;
inline constexpr DWORD SENDFONTNAMEESC = 0x7FFFFFF9;
inline constexpr DWORD ISQEMFESC = 0x7FFFFFFA;
inline constexpr DWORD WRITEQEMFTOFILE = 0x7FFFFFFB;
inline constexpr DWORD NOPAGECOUNTESC = 0x7FFFFFFD;
inline constexpr DWORD PAGECOUNTESC = 0x7FFFFFFE;
// Private to the interface library: the rendering library answers 0.
inline constexpr DWORD SETALIGNMENTESC = 0x7FFFFFFC;
inline constexpr DWORD SETAUTOMEDIAESC = 0x7FFFFFF0;
inline constexpr DWORD SETTRAYSELECTESC = 0x7FFFFFED;
inline constexpr DWORD SETEDGEDETECTESC = 0x7FFFFFEE;

// What the events need of the device context: the engine's escape call and
// its font families. GDI's context in the library; a recording one in tests.
class EventDeviceContext {
 public:
  virtual ~EventDeviceContext() = default;
  // As ExtEscape answers: 0 not supported, negative an error.
  virtual int escape(DWORD code, int inputSize, const void* input, int outputSize, void* output) = 0;
  struct FontFamily {
    std::u16string faceName;
    DWORD fontType = 0;
  };
  virtual std::vector<FontFamily> fontFamilies() = 0;
};

// The event with its GDI arguments. CREATEDCPRE: the input is a
// DOCEVENT_CREATEDCPRE, the output the place for the devmode pointer.
// RESETDCPRE: the input and the output are places of devmode pointers (the
// application's, ours). The POST events: the input is the place of the
// devmode pointer answered at PRE. STARTDOC: the input is the place of the
// DOCINFOW pointer.
int DocumentEvent(HANDLE printer, EventDeviceContext& dc, int event, ULONG inputSize, PVOID input, ULONG outputSize,
                  PVOID output);

// The spool mode of a job on the printer (the record's dmSpoolMode).
void DecideSpoolMode(HANDLE printer, DriverDevmode& record);
// The two-sided direction of the record for its layout.
void FixDuplexDirection(DriverDevmode& record);
// Whether the context writes the page journal.
bool IsJournalDc(EventDeviceContext& dc);
// Whether a document printed to `output` goes to a file; `portMark` is the
// formatted text that marks the driver's own ports.
bool IsFileOutput(const std::u16string* output, const std::string& portMark);

// The model capabilities kept from the last devmode made in the process.
struct KeptCapabilities {
  bool trayList = false;
  bool autoMediaList = false;
  WORD edgeDetectCap = 0;
  WORD pageCountEscapes = 0;
  WORD lifePagesLimit = 0;
};
KeptCapabilities KeptModelCapabilities();

}  // namespace driver::ui

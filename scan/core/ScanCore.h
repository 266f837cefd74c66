// The scan core (pnqtSCW): the interface through which the task framework,
// the device monitor, the center utilities and the controls scan, process
// and deliver images. This header is its whole interface: the four scan
// classes with their virtual operations in table order, the records and
// codes they use, and the exports that make and destroy the objects.
//
// How a caller uses it: load the library by name ("pnqt" + "SCW.DLL"), find
// CreateSCObject and DestroySCObject, make a CScanCore and the records it
// needs (kinds SC_OBJECT_*), set the records up with their setters, call
// the operations, destroy every object through DestroySCObject with its
// kind, then free the library. Objects are not shared between threads.
//
// Images cross the interface as packed DIBs (header, colour table, rows)
// in global memory blocks; a DIB the core hands out is the caller's to free
// with GlobalFree, one handed in stays the caller's.
//
// Device road: the scan core reaches the scanner through the client library
// of the communication system ("pnqt" + "comc.dll", the QmxClient binding):
// the device named in the scan record (its port name, "USB001" or a network
// device's name), or, without a name, the device last used by this object
// or else the first scanner the communication system knows. The settings
// travel in ESC setting commands (Cpd scanners) or as job parameters (Bpd
// scanners); their encoding is in sim/README.md ("Flatbed").
#pragma once

#include "platform/base/base.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
// The destinations (DDS_), file types (SC_FILETYPE_), print positions and
// size modes (SC_PRINT_) the send record takes.
#include "scan/director/DataDirector.h"

// ---------------------------------------------------------------- codes

// Results of the scan core's operations: 0 success, negative failure.
enum SC_RESULT : int {
  SC_OK = 0,
  SC_ERROR_ARGUMENT = -1,          // a record or pointer missing, a count out of range
  SC_ERROR_BAD_DIB = -2,           // a DIB handed in that is no packed DIB of ours
  SC_ERROR_BUFFER_SIZE = -5,       // the caller's buffer is null or too small (the size needed is given back)
  SC_ERROR_ATTENTION = -6,         // the device needs attention (cover open, paper jam)
  SC_ERROR_SCAN_DRIVER = -8,       // the scanner access (the client library, the device) cannot be started
  SC_ERROR_TOOLKIT = -9,           // the imaging toolkit cannot be started
  SC_ERROR_DATA_DIRECTOR = -10,    // the data director cannot be started
  SC_ERROR_BUSY = -16,             // the device is busy (another host, a copy) or unavailable
  SC_ERROR_DATA_SIZE = -20,        // the scan brought more or fewer bytes than its window holds
  SC_ERROR_DEVICE_LOST = -21,      // the device went away during the scan
  SC_ERROR_DEVICE = -22,           // the device refused the settings or failed the scan
  SC_ERROR_CANCELLED = -23,        // a progress callback answered SC_CANCEL_ANSWER
  SC_ERROR_IMAGE_BOUND = -27,      // the image is larger than the image bound
  SC_ERROR_PHYSICAL_MEMORY = -28,  // more than the free physical memory
  SC_ERROR_PAGE_FILE = -29,        // more than the free page file
  SC_ERROR_VIRTUAL_MEMORY = -30,   // more than the free address space
  SC_ERROR_END_OF_DATA = -47,      // AcquireImageByBand: the scan's data have all been handed out
  SC_ERROR_SEND = -48,             // the receiver did not take the image (the tasks show their own dialog)
};

// Progress: called with a percentage (0 to 100, rising) and the record's
// callback data; the answer SC_CANCEL_ANSWER asks the scan or the send to
// stop (SC_ERROR_CANCELLED), and so does SC_JOB_STATUS_CANCEL from the scan
// record's callback (the task progress's answer once the person cancelled
// in the job-status window).
using SC_STATUS_CALLBACK = int (*)(int percent, void* context);
inline constexpr int SC_CANCEL_ANSWER = 16;
inline constexpr int SC_JOB_STATUS_CANCEL = -25;

// The objects CreateSCObject makes.
enum SC_OBJECT_KIND : int {
  SC_OBJECT_SCAN_CORE = 0,
  SC_OBJECT_IMAGE_INFO = 1,
  SC_OBJECT_SCAN_INFO = 2,
  SC_OBJECT_SEND_INFO = 3,
};

// Colour formats of a scan (CScanInfo::SetColorFormat) and colour modes of
// an image (CImageInfo::SetColorMode).
enum SC_COLOR : int {
  SC_COLOR_THRESHOLD = 0,  // one bit a pixel, black and white
  SC_COLOR_GRAYSCALE = 1,  // eight bits of grey
  SC_COLOR_RGB = 2,        // 24 bits
};

inline constexpr int SC_RESIZE_NORMAL = 0;
// CImageInfo::SetAutoCrop: the tolerance that switches automatic cropping off.
inline constexpr int SC_AUTOCROP_OFF = -1000;
// CScanInfo::SetResolution clamps each direction to these.
inline constexpr int SC_MIN_RESOLUTION = 30;
inline constexpr int SC_MAX_RESOLUTION = 19200;
// CScanCore::AcquireSegmentedImage: at most this many rectangles.
inline constexpr int SC_MAX_SEGMENTS = 20;

// --------------------------------------------------------------- records

// The device's status (CScanCore::GetDeviceStatus): status bits (0x80 paper
// in the document feeder, 0x08 the lamp warming up, 0x10 the scanner cannot
// be reached) and the lamp's warm-up seconds left.
struct _WSCAN_DEVICE_STATUS {
  DWORD dwStatus;
  DWORD dwTimeLeft;
};
inline constexpr DWORD SC_STATUS_FEEDER_LOADED = 0x80;
inline constexpr DWORD SC_STATUS_LAMP_WARMING = 0x08;
inline constexpr DWORD SC_STATUS_NO_ACCESS = 0x10;

// One scan source of the capability record.
struct AIO_SCAN_SOURCE {
  LONG lSourceType;         // 0 the glass, 1 the document feeder
  LONG lPreviewResolution;  // dots per inch
  BYTE reserved[120];
  LONG lBWThreshold;  // byte 128: grey below it is black
  BYTE reserved2[12];
  LONG lUsableWidth;   // byte 144: thousandths of an inch
  LONG lUsableLength;  // byte 148
};
static_assert(sizeof(AIO_SCAN_SOURCE) == 152);

// The device's capabilities (CScanCore::GetAIOCapabilities), 336 bytes.
struct AIO_CAPABILITIES {
  LONG lNumSources;     // entries used in sources
  LONG lPanelListFlag;  // the operator panel takes an application list
  LONG lMaxPanelApps;   // entries the panel's list holds
  LONG lFastCopy;       // the device copies by itself
  LONG lFeederIndex;    // byte 16: the document feeder's entry
  BYTE reserved[12];
  AIO_SCAN_SOURCE sources[2];  // byte 32
};
static_assert(sizeof(AIO_CAPABILITIES) == 336);

// One scan device of CScanCore::EnumScannerDevices, 1572 bytes.
struct AIO_SCAN_DEVICE_RECORD {
  BYTE reserved[528];
  char szDeviceName[260];   // byte 528: the name CScanInfo::SetDeviceName takes (the port name)
  char szDisplayName[260];  // byte 788: the name shown to a person
  BYTE reserved2[260];
  LONG lNetwork;  // byte 1308: 1 for a network device
  BYTE reserved3[260];
};
static_assert(sizeof(AIO_SCAN_DEVICE_RECORD) == 1572);

// A rectangle of AcquireSegmentedImage, in inches on the glass.
struct SC_FRECT {
  float left, top, width, height;
};

// ------------------------------------------------------------- classes

// The scan record: which device, which part of the glass, how.
class CScanInfo {
 public:
  // At most 259 characters and a terminator are kept.
  virtual void SetDeviceName(const char* name) = 0;
  virtual const char* GetDeviceName() const = 0;
  virtual void SetColorFormat(int* format) = 0;  // SC_COLOR; new: SC_COLOR_RGB
  virtual int GetColorFormat() const = 0;
  virtual void SetContentType(int* type) = 0;  // handed on to the device; new: 2
  virtual int GetContentType() const = 0;
  // Dots per inch, each clamped to SC_MIN_RESOLUTION..SC_MAX_RESOLUTION; new: 150, 150.
  virtual void SetResolution(int x, int y) = 0;
  virtual void GetResolution(int* x, int* y) const = 0;
  virtual void SetScanType(int type) = 0;  // 0 to 4; new: 0
  virtual int GetScanType() const = 0;
  // The window in inches from the glass's top-left corner; new: 0, 0, 8.5, 11.
  virtual void SetScanWindow(float x, float y, float width, float height) = 0;
  virtual void GetScanWindow(float* x, float* y, float* width, float* height) const = 0;
  virtual void SetStatusCallback(SC_STATUS_CALLBACK callback) = 0;
  virtual SC_STATUS_CALLBACK GetStatusCallback() const = 0;
  virtual void SetCallbackData(void* data) = 0;
  virtual void* GetCallbackData() const = 0;
  // What the task logger reads: the window in inches and in the pixels of
  // the scan (the rule of sim/README.md), and the bytes of a row of the
  // device's data.
  virtual float GetRowLengthInInches() const = 0;
  virtual float GetWindowHeightInInches() const = 0;
  virtual DWORD GetRowLengthInPixels() const = 0;
  virtual DWORD GetWindowHeightInPixels() const = 0;
  virtual DWORD GetXPosInPixels() const = 0;
  virtual DWORD GetYPosInPixels() const = 0;
  virtual DWORD GetXExtentInPixels() const = 0;
  virtual DWORD GetYExtentInPixels() const = 0;
  virtual DWORD GetBytesPerRow() const = 0;

 protected:
  ~CScanInfo() = default;
};

// The image record: the processing applied to a scanned or given image.
// Every setter takes a pointer to the value; a null pointer changes nothing.
class CImageInfo {
 public:
  virtual void SetColorMode(int* mode) = 0;  // SC_COLOR; new: SC_COLOR_RGB
  virtual int GetColorMode() const = 0;
  virtual void SetDitherIndex(int* index) = 0;
  virtual int GetDitherIndex() const = 0;
  virtual void SetThreshold(int* threshold) = 0;  // colour mode 0: grey below it is black; new: 128
  virtual int GetThreshold() const = 0;
  virtual void SetGamma(float* gamma) = 0;  // new: 1
  virtual float GetGamma() const = 0;
  virtual void SetBrightness(int* brightness) = 0;  // -100..100; new: 0
  virtual int GetBrightness() const = 0;
  virtual void SetContrast(int* contrast) = 0;  // -100..100; new: 0
  virtual int GetContrast() const = 0;
  virtual void SetInvert(int* invert) = 0;
  virtual int GetInvert() const = 0;
  virtual void SetRotateAngle(int* degrees) = 0;  // new: 0, no rotation
  virtual int GetRotateAngle() const = 0;
  // SC_AUTOCROP_OFF (new) switches automatic cropping off.
  virtual void SetAutoCrop(int* tolerance) = 0;
  virtual int GetAutoCrop() const = 0;
  virtual void SetHueAngle(int* degrees) = 0;
  virtual int GetHueAngle() const = 0;
  virtual void SetSaturation(int* saturation) = 0;
  virtual int GetSaturation() const = 0;
  virtual void SetSharpness(int* sharpness) = 0;
  virtual int GetSharpness() const = 0;
  virtual void SetWhitePoint(int* whitePoint) = 0;
  virtual int GetWhitePoint() const = 0;
  virtual void SetDeskew(unsigned char* deskew) = 0;
  virtual unsigned char GetDeskew() const = 0;
  virtual void SetDescreen(int* descreen) = 0;
  virtual int GetDescreen() const = 0;
  virtual void SetTextEdge(int* textEdge) = 0;
  virtual int GetTextEdge() const = 0;
  // SC_RESIZE_NORMAL with the percentage (new: 100).
  virtual void SetResizePercent(int* type, long* percent) = 0;
  virtual int GetResizeType() const = 0;
  virtual long GetResizePercent() const = 0;
  virtual void SetStatusCallback(SC_STATUS_CALLBACK callback) = 0;
  virtual SC_STATUS_CALLBACK GetStatusCallback() const = 0;
  virtual void SetCallbackData(void* data) = 0;
  virtual void* GetCallbackData() const = 0;

 protected:
  ~CImageInfo() = default;
};

// The send record: where SendImage delivers, and how. Texts keep at most
// 259 characters and a terminator.
class CSCSendInfo {
 public:
  // DDS_DESTINATION; new: DDS_PRINTER.
  virtual void SetSendDestination(int destination) = 0;
  virtual int GetSendDestination() const = 0;
  // The one file to send (the number of images becomes 1).
  virtual void SetInFile(const char* path) = 0;
  virtual const char* GetInFile() const = 0;
  // The files to send, in order (copied).
  virtual void SetInFileList(const char* const* paths, int count) = 0;
  virtual int GetInFileCount() const = 0;
  virtual const char* GetInFileAt(int index) const = 0;
  virtual void SetNumOfImages(int count) = 0;
  virtual int GetNumOfImages() const = 0;
  virtual void SetImageOutFile(const char* path) = 0;
  virtual const char* GetImageOutFile() const = 0;
  // SC_FILETYPE; new: SC_FILETYPE_JPG.
  virtual void SetOutFileType(int type) = 0;
  virtual int GetOutFileType() const = 0;
  virtual void SetDoOCR(BOOL recognise) = 0;
  virtual BOOL GetDoOCR() const = 0;
  virtual void SetDoFastPathCopy(BOOL fastPath) = 0;
  virtual BOOL GetDoFastPathCopy() const = 0;
  // The program that receives the image.
  virtual void SetAppName(const char* program) = 0;
  virtual const char* GetAppName() const = 0;
  virtual void SetPrinterDriverName(const char* driver) = 0;
  virtual const char* GetPrinterDriverName() const = 0;
  virtual void SetPrinterName(const char* printer) = 0;
  virtual const char* GetPrinterName() const = 0;
  virtual void SetPrintJobName(const char* name) = 0;
  virtual const char* GetPrintJobName() const = 0;
  // Kept as a pointer the caller owns: its later changes are seen by the next send.
  virtual void SetDevMode(DEVMODEA* devmode) = 0;
  virtual DEVMODEA* GetDevMode() const = 0;
  // The DIB to send (stays the caller's).
  virtual void SetImage(HGLOBAL dib) = 0;
  virtual HGLOBAL GetImage() const = 0;
  // SC_PRINT_POSITION; new: SC_PRINT_POSITION_DEFAULT.
  virtual void SetPrintPosition(int position) = 0;
  virtual int GetPrintPosition() const = 0;
  // SC_PRINT_SIZE_MODE; new: SC_PRINT_DEFAULT.
  virtual void SetPrintSizeMode(int mode) = 0;
  virtual int GetPrintSizeMode() const = 0;
  virtual void SetPrintSizePercentage(int percent) = 0;  // new: 100
  virtual int GetPrintSizePercentage() const = 0;
  virtual void SetCustomWidth(float inches) = 0;  // new: 8.5
  virtual float GetCustomWidth() const = 0;
  virtual void SetCustomHeight(float inches) = 0;  // new: 11
  virtual float GetCustomHeight() const = 0;
  virtual void SetNumOfADFPages(long pages) = 0;  // new: -1, all pages
  virtual long GetNumOfADFPages() const = 0;
  virtual void SetStatusCallback(SC_STATUS_CALLBACK callback) = 0;
  virtual SC_STATUS_CALLBACK GetStatusCallback() const = 0;
  virtual void SetStatusContext(void* context) = 0;
  virtual void* GetStatusContext() const = 0;

 protected:
  ~CSCSendInfo() = default;
};

// The scan session object.
class CScanCore {
 public:
  // Scans with the scan record, applies the image record's processing when
  // one is given and hands the DIB back (the caller's). `flag` is 0.
  virtual int AcquireImage(HGLOBAL* dib, CScanInfo* scan, CImageInfo* image, int flag) = 0;
  // The next `bandHeight` rows of the scan the first call starts, as a DIB
  // (the caller's); `more` tells whether rows follow. After the last band:
  // SC_ERROR_END_OF_DATA with `more` 0, and the scan is over.
  virtual int AcquireImageByBand(HGLOBAL* band, unsigned* more, int bandHeight, CScanInfo* scan) = 0;
  // Scans once and writes each of `count` (1 to SC_MAX_SEGMENTS)
  // rectangles as a JPEG file in the temporary folder, its path into the
  // name buffer of the same index (MAX_PATH bytes each, always terminated).
  virtual int AcquireSegmentedImage(CScanInfo* scan, int count, const SC_FRECT* rectangles, char (*names)[MAX_PATH],
                                    SC_STATUS_CALLBACK progress) = 0;
  // The most rectangles AcquireSegmentedImage takes: SC_MAX_SEGMENTS.
  virtual int MaxRectangleCount() = 0;
  // Whether the data director is there and an e-mail can be sent.
  virtual BOOL CanEmail() = 0;
  // The rectangles (pixels) of the separate photos on a scanned page;
  // `count` is the room on entry and the number found on return (never
  // more than the room).
  virtual int ComputeSegmentation(HGLOBAL dib, int* count, RECT* rectangles, int tolerance, int threshold) = 0;
  // Ends the scan session a network device opened for its panel request.
  virtual int EndScanSession(const char* deviceName) = 0;
  // Null records: `count` receives the number of scan devices. Otherwise
  // fills at most `count` AIO_SCAN_DEVICE_RECORDs and sets `count` to the
  // number filled.
  virtual int EnumScannerDevices(CScanInfo* scan, void* records, int* count) = 0;
  virtual int GetAIOCapabilities(CScanInfo* scan, AIO_CAPABILITIES* capabilities) = 0;
  // The document's rectangle in the DIB (pixels).
  virtual int GetCropRect(HGLOBAL dib, int tolerance, RECT* rectangle) = 0;
  // Fills and returns `status` for the scan record's device; without access
  // to the scanner the bits are SC_STATUS_NO_ACCESS and the time 0.
  virtual _WSCAN_DEVICE_STATUS* GetDeviceStatus(_WSCAN_DEVICE_STATUS* status, CScanInfo* scan) = 0;
  // The text of the network device's information of type 0 (its address)
  // or 1 (its name); SC_ERROR_BUFFER_SIZE with the size needed (the
  // terminator counted) when `buffer` is null or too small.
  virtual int GetNetworkDeviceInfo(int* infoType, char* buffer, int* size) = 0;
  // The memory a scan with the record needs (header, colour table, rows);
  // 0 when it can be had, SC_ERROR_IMAGE_BOUND .. SC_ERROR_VIRTUAL_MEMORY
  // for the shortage.
  virtual int GetScanMemSize(unsigned long long* bytes, CScanInfo* scan) = 0;
  // Non-zero when the device's operator panel uses a double-byte code page.
  virtual int IsDBCS(CScanInfo* scan) = 0;
  // The image record's processing applied to a copy of the DIB.
  virtual int ProcessImage(HGLOBAL dib, HGLOBAL* processed, CImageInfo* image) = 0;
  // The application list (names, each ended by a zero byte, the list by a
  // second) and its code page to the device's operator panel.
  virtual int SendAppList(CScanInfo* scan, unsigned codePage, unsigned char* list) = 0;
  // Delivers the given DIB, else a page scanned with the scan record, else
  // the send record's in-files, to the send record's destination.
  virtual int SendImage(HGLOBAL* dib, CScanInfo* scan, CImageInfo* image, CSCSendInfo* send) = 0;

 protected:
  ~CScanCore() = default;
};

extern "C" {
// kind SC_OBJECT_*: the object, null on failure.
void* CreateSCObject(int kind);
void DestroySCObject(int kind, void* object);
CScanCore* CreateScanCoreInstance();
void DestroyScanCoreInstance(CScanCore* core);
CScanInfo* CreateScanInfoInstance();
void DestroyScanInfoInstance(CScanInfo* info);
CImageInfo* CreateImgInfoInstance();
void DestroyImgInfoInstance(CImageInfo* info);
CSCSendInfo* CreateSCSendInfoInstance();
void DestroySCSendInfoInstance(CSCSendInfo* info);
}

// The exports as GetProcAddress finds them.
using CreateSCObjectFunction = void* (*)(int);
using DestroySCObjectFunction = void (*)(int, void*);
inline constexpr const char* kScanCoreFileName = "pnqtSCW.dll";

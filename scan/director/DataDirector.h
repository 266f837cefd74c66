// The data director (pnqtDDS): delivers scanned pages to a file, the
// printer, a copy on the printer, an application, e-mail, the clipboard or
// the desktop wallpaper. This header is its whole interface.
//
// How the scan core uses it:
//   1. Load the library by its full path in the scan core's own folder
//      (folder of the core + "pnqtDDS.dll"), never by a bare name.
//   2. Find the exports by name (kCreateDDSInstanceName ...) and make one
//      CDataDirector for the session.
//   3. Keep one CSendInfo per send record of its own (CSCSendInfo) for the
//      record's whole life and set it up with the same setters; the record
//      remembers the document it has written, which is how the next page
//      is appended (below). Settings may be set again before every send.
//   4. CDataDirector::SendImage with the page (a packed DIB in a global
//      block, which stays the caller's), or with none to send the record's
//      in-files. The answer is 0 or one of the DDS_ERROR_ codes.
//   5. Destroy the records and the director through the exports, then free
//      the library.
// The objects are not shared between threads; their destructors are not
// public (the exports destroy them in the library that made them).
//
// Files. The output goes to a temporary file beside the destination, which
// replaces the destination only when it is whole: a failed or cancelled
// send leaves no file and keeps an earlier one as it was. The format is the
// one the out file's extension names (".bmp", ".jpg"/".jpeg", ".png",
// ".tif"/".tiff", ".pdf", ".txt", ".rtf"); a name without one of these
// takes the record's SC_FILETYPE_, and SC_FILETYPE_DEFAULT the format of
// the record's first in-file (by its extension); any other type (GIF, PSD,
// DOC ...), an extension that names one, or the default type without an
// in-file of such a format is DDS_ERROR_FILE_TYPE. A send without a page to
// an application, of the default type, with one in-file and no out file,
// starts the program on that in-file itself, as it lies. TXT and RTF hold the
// text recognised on the pages. A send record whose last send wrote its
// out file, of a type with pages (TIF, PDF, TXT, RTF), appends the next
// send's pages to it; the first send to a file replaces it.
//
// E-mail. One message with the page attached: the out file (it stays) under
// its name, else a temporary file named "Scan" and the type's extension. A
// send of in-files without an out file attaches each in-file under its own
// name, in the format chosen for it as above (the default type: the file's
// own): the file as it lies when it is of that format, else recoded, one
// picture per page for BMP, JPG and PNG ("name (2).jpg" for a second page).
// Only a record of a type with pages joins several in-files into one
// attachment ("Scan" and its extension).
//
// Temporary files (the attachment of a mail, pieces of a send) have unique
// names and are removed on every way out, except the file handed to an
// application, which is the application's from then on.
#pragma once

#include "platform/base/base.h"
#include "platform/kernel/kernel.h"

struct DEVMODEA;  // the spooler's; the record keeps only the pointer

// Where a send goes (m_nSendDestination).
enum DDS_DESTINATION : int {
  DDS_PRINTER = 0,
  DDS_FILE = 1,
  DDS_EMAIL = 2,
  DDS_APPLICATION = 3,
  DDS_CLIPBOARD = 4,
  DDS_FAX = 5,  // printed on the record's printer (a fax driver's)
  DDS_WALLPAPER = 6,
  DDS_COPY = 7,  // printed with the driver's fast-path copy
};

// Output file types (m_outFileType).
enum SC_FILETYPE : int {
  SC_FILETYPE_DEFAULT = 0,
  SC_FILETYPE_BMP = 1,
  SC_FILETYPE_JPG = 2,
  SC_FILETYPE_GIF = 3,
  SC_FILETYPE_TIF = 4,
  SC_FILETYPE_PNG = 5,
  SC_FILETYPE_PSD = 6,
  SC_FILETYPE_PCT = 7,
  SC_FILETYPE_PCX = 8,
  SC_FILETYPE_CMP = 9,
  SC_FILETYPE_RAS = 10,
  SC_FILETYPE_PDF = 11,
  SC_FILETYPE_TXT = 12,
  SC_FILETYPE_RTF = 13,
  SC_FILETYPE_DOC = 14,
  SC_FILETYPE_PPT = 15,
};

// Where a printed page lies. MARGIN_ADJUST puts the image's top-left
// corner at the paper's own corner (what was at the glass's corner prints
// at the paper's), the others place it in the printable area;
// POSITION_DEFAULT is TOP_LEFT.
enum SC_PRINT_POSITION : int {
  SC_PRINT_MARGIN_ADJUST = 0,
  SC_PRINT_TOP_LEFT = 1,
  SC_PRINT_TOP_CENTER = 2,
  SC_PRINT_TOP_RIGHT = 3,
  SC_PRINT_CENTER_LEFT = 4,
  SC_PRINT_CENTER_CENTER = 5,
  SC_PRINT_CENTER_RIGHT = 6,
  SC_PRINT_BOTTOM_LEFT = 7,
  SC_PRINT_BOTTOM_CENTER = 8,
  SC_PRINT_BOTTOM_RIGHT = 9,
  SC_PRINT_POSITION_DEFAULT = 10,
};

// The size of a printed page. AUTOFIT: as large as the printable area
// allows, proportions kept. PERCENTAGE: the image's own size (its
// resolution) times the percentage. CUSTOMSIZE: as large as the custom
// width x height allows, proportions kept. CUSTOMSIZE_CLIP: fills the
// custom size, proportions kept, what lies outside it cut off (the middle
// kept). DEFAULT: the image's own size, made smaller to fit the printable
// area. Whatever the mode, what leaves the paper is not printed.
enum SC_PRINT_SIZE_MODE : int {
  SC_PRINT_AUTOFIT = 0,
  SC_PRINT_PERCENTAGE = 1,
  SC_PRINT_CUSTOMSIZE = 2,
  SC_PRINT_CUSTOMSIZE_CLIP = 3,
  SC_PRINT_DEFAULT = 4,
};

// Progress: called with a percentage (0 to 100, rising) and the record's
// context. The answer DDS_CANCEL_ANSWER asks the send to stop: it ends with
// DDS_ERROR_CANCELLED and leaves nothing behind. The call at 100 comes
// after the destination has the pages; its answer is not asked.
using DDS_STATUS_CALLBACK = int (*)(int percent, void* context);
inline constexpr int DDS_CANCEL_ANSWER = 16;

// Answers of the sends.
inline constexpr int DDS_SUCCESS = 0;
// No send record, no page, an unknown destination, or a record that lacks
// what its destination needs (an out file for DDS_FILE).
inline constexpr int DDS_ERROR_ARGUMENT = -1;
// A page that is no DIB of ours (PackedDib.h), or an in-file that cannot be read.
inline constexpr int DDS_ERROR_BAD_IMAGE = -2;
inline constexpr int DDS_ERROR_CANCELLED = -3;
// An output type that is not written (see Files above), or several pages for
// a type of one picture (BMP, JPG, PNG, the clipboard, the wallpaper).
inline constexpr int DDS_ERROR_FILE_TYPE = -4;
// The file could not be written or put in place (folder, disk, access).
inline constexpr int DDS_ERROR_WRITE = -7;
// Text recognition could not run (its engine or language data missing).
inline constexpr int DDS_ERROR_TEXT_RECOGNITION = -11;
// A page past the image bound, or memory that cannot be had.
inline constexpr int DDS_ERROR_NO_MEMORY = -27;
// The receiver did not take it: the application is missing or cannot be
// started, the mail was refused, the printer failed, the clipboard or the
// wallpaper could not be set. The tasks show their own dialog for it.
inline constexpr int DDS_ERROR_SEND = -48;

// The settings of one send and the document the record has written.
class CSendInfo {
 public:
  virtual void SetSendDestination(int destination) = 0;
  virtual int GetSendDestination() const = 0;
  virtual void SetOutFileType(int type) = 0;  // SC_FILETYPE_; a new record holds SC_FILETYPE_JPG
  virtual int GetOutFileType() const = 0;
  // The file a send to DDS_FILE writes; for e-mail and an application the
  // file made (when empty, a temporary file). At most MAX_PATH - 1
  // characters are kept.
  virtual void SetImageOutFile(const char* path) = 0;
  virtual const char* GetImageOutFile() const = 0;
  // The files a send without a page delivers, in order (every page of a
  // multi-page TIFF). SetInFile makes a list of one.
  virtual void SetInFile(const char* path) = 0;
  virtual void SetInFileList(const char* const* paths, int count) = 0;
  virtual int GetNumOfImages() const = 0;
  // The command of the program that receives the file: its path (quoted, or
  // ending with ".exe", when arguments of its own follow). The file becomes
  // one more argument of its own; no shell reads the command.
  virtual void SetAppName(const char* program) = 0;
  virtual const char* GetAppName() const = 0;
  // Printing: the printer (empty: the default printer), the job's name and
  // the settings, kept as a pointer the caller owns (its later changes are
  // seen by the next send).
  virtual void SetPrinterName(const char* printer) = 0;
  virtual void SetPrintJobName(const char* name) = 0;
  virtual void SetDevMode(const DEVMODEA* devmode) = 0;
  virtual void SetPrintPosition(int position) = 0;       // SC_PRINT_POSITION; new: DEFAULT
  virtual void SetPrintSizeMode(int mode) = 0;           // SC_PRINT_SIZE_MODE; new: DEFAULT
  virtual void SetPrintSizePercentage(int percent) = 0;  // new: 100
  virtual void SetCustomWidth(float inches) = 0;         // new: 8.5
  virtual void SetCustomHeight(float inches) = 0;        // new: 11
  // Text recognition for destinations that take a file of a type that can
  // hold text (TXT and RTF always recognise).
  virtual void SetDoOCR(bool recognise) = 0;
  virtual void SetDoFastPathCopy(bool fastPath) = 0;  // DDS_PRINTER printed as DDS_COPY
  virtual void SetStatusCallback(DDS_STATUS_CALLBACK callback) = 0;
  virtual void SetStatusContext(void* context) = 0;

 protected:
  ~CSendInfo() = default;
};

// One destination's deliverer (what the director chooses by the record's
// destination).
class CSender {
 public:
  // The pages (packed DIBs, the caller's) to the destination, with the
  // record's settings; a DDS_ answer.
  virtual int Send(const HGLOBAL* pages, int count, CSendInfo* info) = 0;

 protected:
  ~CSender() = default;
};

class CDataDirector {
 public:
  // One page (dib not null; it stays the caller's) or the record's in-files
  // (dib null) to the record's destination. A DDS_ answer.
  virtual int SendImage(HGLOBAL dib, CSendInfo* info) = 0;
  // Whether a mail client is registered (HKEY_LOCAL_MACHINE
  // "SOFTWARE\Clients\Mail" names one whose key exists).
  virtual BOOL CanEmail() = 0;

 protected:
  ~CDataDirector() = default;
};

extern "C" {
CDataDirector* CreateDDSInstance();
void DestroyDDSInstance(CDataDirector* director);
// Null for an unknown destination.
CSender* CreateSenderObject(int destination);
void DestroySenderObject(CSender* sender);
CSendInfo* CreateSendInfoInstance();
void DestroySendInfoInstance(CSendInfo* info);
}

// The exports as GetProcAddress finds them.
using CreateDDSInstanceFunction = CDataDirector* (*)();
using DestroyDDSInstanceFunction = void (*)(CDataDirector*);
using CreateSenderObjectFunction = CSender* (*)(int);
using DestroySenderObjectFunction = void (*)(CSender*);
using CreateSendInfoInstanceFunction = CSendInfo* (*)();
using DestroySendInfoInstanceFunction = void (*)(CSendInfo*);
inline constexpr const char* kDataDirectorFileName = "pnqtDDS.dll";
inline constexpr const char* kCreateDDSInstanceName = "CreateDDSInstance";
inline constexpr const char* kDestroyDDSInstanceName = "DestroyDDSInstance";
inline constexpr const char* kCreateSenderObjectName = "CreateSenderObject";
inline constexpr const char* kDestroySenderObjectName = "DestroySenderObject";
inline constexpr const char* kCreateSendInfoInstanceName = "CreateSendInfoInstance";
inline constexpr const char* kDestroySendInfoInstanceName = "DestroySendInfoInstance";

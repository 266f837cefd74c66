// The deliverers of the destinations. Each takes the pages of one send and
// the record; the director chooses one by the record's destination.
#pragma once

#include "platform/gdi/gdi.h"
#include "scan/director/DataDirector.h"
#include "scan/director/OutputFormat.h"
#include "scan/director/SendRecord.h"

#include <memory>
#include <string>
#include <vector>

namespace scan {

class Sender : public CSender {
 public:
  virtual ~Sender() = default;
  // Reads the pages, then deliver().
  int Send(const HGLOBAL* pages, int count, CSendInfo* info) override;
  virtual int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) = 0;
  // A send without a page: the pages of the record's in-files, then deliver().
  virtual int deliverInFiles(SendRecord& record);
};

// Null for an unknown destination.
std::unique_ptr<Sender> makeSender(int destination);

// Writes the pages as a file of the format at `path` (its whole form,
// appended to the record's document when the record wrote that file last
// and the format has pages) with progress up to 95. The shared step of the
// file, mail, application and wallpaper destinations.
int writeOutputFile(const std::vector<platform::DibImage>& pages, SendRecord& record, const std::string& path,
                    OutputFormat format, Progress& progress);

class FileSender : public Sender {
 public:
  int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) override;
};

// One message, addressed by the person in the mail client's window. Its
// attachment is the pages of a send; a send of in-files without an out
// file attaches each in-file under its own name (as it lies when it is of
// its format already, else recoded: one picture per page for the types of
// one picture), unless the record's type has pages and several files are
// joined into it.
class MailSender : public Sender {
 public:
  int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) override;
  int deliverInFiles(SendRecord& record) override;
};

// The record's application command: the program's path (a quoted first
// part, else up to its ".exe", else the whole text) and the arguments of
// its own that follow it (as written).
struct ApplicationCommand {
  std::string program;
  std::string arguments;
};
ApplicationCommand splitApplicationCommand(const std::string& command);

class ApplicationSender : public Sender {
 public:
  int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) override;
  // Of the default type, one in-file and no out file: the program starts on
  // that file itself, whatever it holds (a document manager opens the
  // user's document, not a copy).
  int deliverInFiles(SendRecord& record) override;
};

class ClipboardSender : public Sender {
 public:
  int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) override;
};

// The wallpaper: a BMP of that name in the Windows folder.
inline constexpr const char* kWallpaperFileName = "pnqtWallpaper.bmp";
class WallpaperSender : public Sender {
 public:
  int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) override;
};

// The printer, a copy (the driver's fast-path copy) and a fax (its printer).
class PrintSender : public Sender {
 public:
  explicit PrintSender(bool copy) : copy_(copy) {}
  int deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) override;

 private:
  bool copy_;
};

// Where a page prints, in the printable area's pixels: the destination
// rectangle and the part of the image drawn there.
struct PrintGeometry {
  int pageWidth = 0;  // printable area
  int pageHeight = 0;
  int offsetX = 0;  // of the printable area on the paper
  int offsetY = 0;
  int paperWidth = 0;
  int paperHeight = 0;
  double dpiX = 0;
  double dpiY = 0;
};
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  // The image's part drawn: left, top (from the image's top), width, height.
  int sourceX = 0;
  int sourceY = 0;
  int sourceWidth = 0;
  int sourceHeight = 0;
};
Placement placeOnPage(const PrintGeometry& page, int imageWidth, int imageHeight, double imageDpiX, double imageDpiY,
                      const SendRecord& record);

}  // namespace scan

#include "scan/director/DocumentWriter.h"
#include "scan/director/Pages.h"
#include "scan/director/SafeFiles.h"
#include "scan/director/Senders.h"

#include <algorithm>
#include <cctype>

namespace scan {

namespace {

bool samePath(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

}  // namespace

int Sender::Send(const HGLOBAL* blocks, int count, CSendInfo* info) {
  if (!info) return DDS_ERROR_ARGUMENT;
  std::vector<platform::DibImage> pages;
  if (const int answer = pagesFromBlocks(blocks, count, pages)) return answer;
  return deliver(pages, *static_cast<SendRecord*>(info));
}

int Sender::deliverInFiles(SendRecord& record) {
  std::vector<platform::DibImage> pages;
  if (const int answer = pagesFromFiles(record.inFiles(), pages)) return answer;
  return deliver(pages, record);
}

std::unique_ptr<Sender> makeSender(int destination) {
  switch (destination) {
    case DDS_PRINTER:
    case DDS_FAX:
      return std::make_unique<PrintSender>(false);
    case DDS_COPY:
      return std::make_unique<PrintSender>(true);
    case DDS_FILE:
      return std::make_unique<FileSender>();
    case DDS_EMAIL:
      return std::make_unique<MailSender>();
    case DDS_APPLICATION:
      return std::make_unique<ApplicationSender>();
    case DDS_CLIPBOARD:
      return std::make_unique<ClipboardSender>();
    case DDS_WALLPAPER:
      return std::make_unique<WallpaperSender>();
    default:
      return nullptr;
  }
}

int writeOutputFile(const std::vector<platform::DibImage>& pages, SendRecord& record, const std::string& path,
                    OutputFormat format, Progress& progress) {
  std::string full;
  if (!fullPathOf(path, full)) return DDS_ERROR_WRITE;
  if (!progress.report(0)) return DDS_ERROR_CANCELLED;
  WrittenDocument& written = record.written();
  const bool append = holdsPages(format) && !written.path.empty() && written.format == static_cast<int>(format) &&
                      samePath(written.path, full);
  std::vector<BYTE> bytes;
  WrittenDocument next;
  if (const int answer = buildDocument(format, pages, full, append ? &written : nullptr, bytes, next, progress, 5, 90))
    return answer;
  if (const int answer = replaceWhole(full, bytes, progress, 95)) return answer;
  written = std::move(next);
  return DDS_SUCCESS;
}

int FileSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  if (record.outFile().empty()) return DDS_ERROR_ARGUMENT;
  OutputFormat format;
  if (const int answer = chooseFormat(record, format)) return answer;
  Progress progress(record);
  if (const int answer = writeOutputFile(pages, record, record.outFile(), format, progress)) return answer;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

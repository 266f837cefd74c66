#include "scan/director/DocumentWriter.h"

#include "scan/director/ImageForms.h"
#include "scan/director/PdfWriter.h"
#include "scan/director/SafeFiles.h"
#include "scan/director/TextForms.h"
#include "scan/director/TextRecognizer.h"

#include <new>

namespace scan {

namespace {

int pictureFile(OutputFormat format, const platform::DibImage& page, std::vector<BYTE>& bytes) {
  DWORD error = 0;
  switch (format) {
    case OutputFormat::Bmp:
      error = platform::encodeImage(platform::ImageFormat::Bmp, page, &bytes);
      break;
    case OutputFormat::Png:
      error = platform::encodeImage(platform::ImageFormat::Png, page, &bytes);
      break;
    default:
      // A colour page is encoded as it is: a copy of a letter page is 25 MB.
      error = page.header.biBitCount == 24
                  ? platform::encodeImage(platform::ImageFormat::Jpeg, page, &bytes, 90)
                  : platform::encodeImage(platform::ImageFormat::Jpeg, jpegReady(page), &bytes, 90);
      break;
  }
  return error == 0 ? DDS_SUCCESS : DDS_ERROR_NO_MEMORY;
}

// The pages of the TIFF file written before; a file gone since starts anew.
int earlierTiffPages(const std::string& path, std::vector<platform::DibImage>& pages) {
  std::vector<BYTE> bytes;
  const DWORD error = readWhole(path, bytes, platform::ImageByteLimit());
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return DDS_SUCCESS;
  if (error == ERROR_NOT_ENOUGH_MEMORY) return DDS_ERROR_NO_MEMORY;
  if (error != 0) return DDS_ERROR_BAD_IMAGE;
  int count = 0;
  if (platform::countImagePages(bytes.data(), bytes.size(), &count) != 0) return DDS_ERROR_BAD_IMAGE;
  for (int page = 0; page < count; ++page) {
    platform::DibImage image;
    const DWORD decoded = platform::decodeImage(bytes.data(), bytes.size(), &image, nullptr, page);
    if (decoded == ERROR_NOT_ENOUGH_MEMORY) return DDS_ERROR_NO_MEMORY;
    if (decoded != 0) return DDS_ERROR_BAD_IMAGE;
    pages.push_back(std::move(image));
  }
  return DDS_SUCCESS;
}

int build(OutputFormat format, const std::vector<platform::DibImage>& pages, const std::string& fullPath,
          const WrittenDocument* previous, std::vector<BYTE>& bytes, WrittenDocument& next, Progress& progress,
          int from, int to) {
  next = WrittenDocument{};
  next.path = fullPath;
  next.format = static_cast<int>(format);
  const int count = static_cast<int>(pages.size());
  auto percentAt = [&](int done) { return from + (to - from) * done / (count > 0 ? count : 1); };

  switch (format) {
    case OutputFormat::Bmp:
    case OutputFormat::Jpeg:
    case OutputFormat::Png:
      if (count != 1) return DDS_ERROR_FILE_TYPE;
      return pictureFile(format, pages[0], bytes);

    case OutputFormat::Tiff: {
      std::vector<platform::DibImage> all;
      if (previous)
        if (const int answer = earlierTiffPages(fullPath, all)) return answer;
      all.insert(all.end(), pages.begin(), pages.end());
      if (!progress.report(percentAt(count))) return DDS_ERROR_CANCELLED;
      return platform::encodeTiffPages(all, &bytes) == 0 ? DDS_SUCCESS : DDS_ERROR_NO_MEMORY;
    }

    case OutputFormat::Pdf: {
      std::vector<PdfPage> all;
      if (previous)
        for (const WrittenDocument::Page& kept : previous->pages)
          all.push_back(PdfPage{kept.picture, kept.jpeg, kept.widthPoints, kept.heightPoints});
      for (int i = 0; i < count; ++i) {
        PdfPage page;
        if (const int answer = makePdfPage(pages[static_cast<std::size_t>(i)], page)) return answer;
        all.push_back(std::move(page));
        if (!progress.report(percentAt(i + 1))) return DDS_ERROR_CANCELLED;
      }
      if (const int answer = writePdf(all, bytes)) return answer;
      for (PdfPage& page : all) {
        WrittenDocument::Page kept;
        kept.picture = std::move(page.picture);
        kept.jpeg = page.jpeg;
        kept.widthPoints = page.widthPoints;
        kept.heightPoints = page.heightPoints;
        next.pages.push_back(std::move(kept));
      }
      return DDS_SUCCESS;
    }

    case OutputFormat::Text:
    case OutputFormat::RichText: {
      std::vector<std::string> texts;
      for (int i = 0; i < count; ++i) {
        std::string text;
        if (const int answer = recognizeText(pages[static_cast<std::size_t>(i)], text)) return answer;
        texts.push_back(std::move(text));
        if (!progress.report(percentAt(i + 1))) return DDS_ERROR_CANCELLED;
      }
      if (format == OutputFormat::RichText) {
        std::vector<std::string> all;
        if (previous)
          for (const WrittenDocument::Page& kept : previous->pages) all.push_back(kept.text);
        all.insert(all.end(), texts.begin(), texts.end());
        const std::string document = richTextDocument(all);
        bytes.assign(document.begin(), document.end());
        for (std::string& text : all) {
          WrittenDocument::Page kept;
          kept.text = std::move(text);
          next.pages.push_back(std::move(kept));
        }
        return DDS_SUCCESS;
      }
      // Plain text appends to the file as it lies; a page break between pages.
      if (previous) {
        const DWORD error = readWhole(fullPath, bytes, platform::ImageByteLimit());
        if (error == ERROR_NOT_ENOUGH_MEMORY) return DDS_ERROR_NO_MEMORY;
        if (error != 0 && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) return DDS_ERROR_BAD_IMAGE;
      }
      for (const std::string& text : texts) {
        if (!bytes.empty()) bytes.push_back('\f');
        const std::string ansi = ansiTextFromUtf8(text);
        bytes.insert(bytes.end(), ansi.begin(), ansi.end());
      }
      return DDS_SUCCESS;
    }
  }
  return DDS_ERROR_FILE_TYPE;
}

}  // namespace

int buildDocument(OutputFormat format, const std::vector<platform::DibImage>& pages, const std::string& fullPath,
                  const WrittenDocument* previous, std::vector<BYTE>& bytes, WrittenDocument& next, Progress& progress,
                  int from, int to) {
  bytes.clear();
  try {
    return build(format, pages, fullPath, previous, bytes, next, progress, from, to);
  } catch (const std::bad_alloc&) {
    return DDS_ERROR_NO_MEMORY;
  }
}

}  // namespace scan

/*
 * Gathers the pages of a send into one vector, in input order, from DIB blocks or from image
 * files. Readers report Windows error codes, which answerOf turns into DDS_ answers. A failure
 * midway leaves the pages already read in the vector, so callers must go by the answer and not by
 * its content.
 */
#include "scan/director/Pages.h"

#include "scan/director/DataDirector.h"
#include "scan/director/PackedDib.h"
#include "scan/director/SafeFiles.h"

#include <new>

namespace scan {

namespace {

// A picture past the size bound also arrives as ERROR_NOT_ENOUGH_MEMORY and so is answered as a
// memory shortage.
int answerOf(DWORD error) {
  if (error == 0) return DDS_SUCCESS;
  return error == ERROR_NOT_ENOUGH_MEMORY ? DDS_ERROR_NO_MEMORY : DDS_ERROR_BAD_IMAGE;
}

int readFilePages(const std::string& file, std::vector<platform::DibImage>& pages) {
  std::vector<BYTE> bytes;
  if (const DWORD error = readWhole(file, bytes, platform::ImageByteLimit())) return answerOf(error);
  int count = 0;
  if (const DWORD error = platform::countImagePages(bytes.data(), bytes.size(), &count)) return answerOf(error);
  for (int page = 0; page < count; ++page) {
    platform::DibImage image;
    if (const DWORD error = platform::decodeImage(bytes.data(), bytes.size(), &image, nullptr, page))
      return answerOf(error);
    // Appending lets files follow one another: two files of 2 and 3 pages give 5.
    pages.push_back(std::move(image));
  }
  return DDS_SUCCESS;
}

}  // namespace

int pagesFromBlocks(const HGLOBAL* blocks, int count, std::vector<platform::DibImage>& pages) {
  pages.clear();
  if (!blocks || count < 1) return DDS_ERROR_ARGUMENT;
  try {
    for (int i = 0; i < count; ++i) {
      platform::DibImage image;
      if (const DWORD error = readPackedDib(blocks[i], image)) return answerOf(error);
      pages.push_back(std::move(image));
    }
  } catch (const std::bad_alloc&) {
    return DDS_ERROR_NO_MEMORY;
  }
  return DDS_SUCCESS;
}

int pagesFromFiles(const std::vector<std::string>& files, std::vector<platform::DibImage>& pages) {
  pages.clear();
  if (files.empty()) return DDS_ERROR_ARGUMENT;
  try {
    for (const std::string& file : files)
      if (const int answer = readFilePages(file, pages)) return answer;
  } catch (const std::bad_alloc&) {
    return DDS_ERROR_NO_MEMORY;
  }
  // A file that counts zero pages is no error by itself; the send fails only when no file gave a
  // page.
  return pages.empty() ? DDS_ERROR_BAD_IMAGE : DDS_SUCCESS;
}

}  // namespace scan

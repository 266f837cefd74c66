// PDF documents of scanned pages (cairo's PDF surface): one page per
// picture, each page the picture's own size.
#pragma once

#include "platform/gdi/gdi.h"

#include <vector>

namespace scan {

// A page as the document keeps it: the picture encoded (JPEG for grey and
// colour, embedded as it is; PNG for fewer bits) and its size in points.
struct PdfPage {
  std::vector<BYTE> picture;
  bool jpeg = false;
  double widthPoints = 0;
  double heightPoints = 0;
};

// DDS_SUCCESS or DDS_ERROR_NO_MEMORY.
int makePdfPage(const platform::DibImage& image, PdfPage& page);
// The document's bytes. DDS_SUCCESS, DDS_ERROR_BAD_IMAGE for a picture that
// does not decode, DDS_ERROR_NO_MEMORY.
int writePdf(const std::vector<PdfPage>& pages, std::vector<BYTE>& bytes);

}  // namespace scan

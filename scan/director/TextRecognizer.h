// Text recognition of a scanned page (Tesseract, English data): what
// makes the TXT and RTF files and the text an application asks for.
#pragma once

#include "platform/gdi/gdi.h"

#include <string>
#include <vector>

namespace scan {

// The page's words as UTF-8 text: lines end with '\n', paragraphs with an
// empty line. DDS_SUCCESS (also for a page without words: empty text) or
// DDS_ERROR_TEXT_RECOGNITION when the engine or its language data cannot
// be had, DDS_ERROR_NO_MEMORY when the page cannot be prepared.
int recognizeText(const platform::DibImage& page, std::string& text);

// The page as 8-bit grey rows from the top (what the recogniser reads).
std::vector<BYTE> greyRowsFromTop(const platform::DibImage& page);

}  // namespace scan

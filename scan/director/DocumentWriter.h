// Makes the bytes of an output file from the pages of a send, appending
// them to the document the send record wrote before when it asks so.
#pragma once

#include "platform/gdi/gdi.h"
#include "scan/director/OutputFormat.h"
#include "scan/director/SendRecord.h"

#include <vector>

namespace scan {

// `previous` is the document to append to (its file at `fullPath`), or
// null for a new one; `next` receives what the record keeps of the result.
// Progress runs from `from` to `to` percent over the pages. DDS_SUCCESS,
// DDS_ERROR_FILE_TYPE (several pages for a type of one picture),
// DDS_ERROR_BAD_IMAGE (an earlier file that no longer reads),
// DDS_ERROR_TEXT_RECOGNITION, DDS_ERROR_NO_MEMORY, DDS_ERROR_CANCELLED.
int buildDocument(OutputFormat format, const std::vector<platform::DibImage>& pages, const std::string& fullPath,
                  const WrittenDocument* previous, std::vector<BYTE>& bytes, WrittenDocument& next, Progress& progress,
                  int from, int to);

}  // namespace scan

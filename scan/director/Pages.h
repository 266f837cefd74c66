// The pages of a send, read from the caller's DIBs or from the record's
// in-files, each checked before anything of its size is allocated.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

#include <string>
#include <vector>

namespace scan {

// DDS_SUCCESS, DDS_ERROR_ARGUMENT (no page), DDS_ERROR_BAD_IMAGE,
// DDS_ERROR_NO_MEMORY.
int pagesFromBlocks(const HGLOBAL* blocks, int count, std::vector<platform::DibImage>& pages);
// Every page of every file, in order (a multi-page TIFF gives them all).
int pagesFromFiles(const std::vector<std::string>& files, std::vector<platform::DibImage>& pages);

}  // namespace scan

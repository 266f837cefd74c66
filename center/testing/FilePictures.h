// The picture of an image file, or of an image's bytes, read back as the
// scan tests read a DIB, for the center tasks' end-to-end tests. Header
// only: its users link the data director's and the scan tests' code.
#pragma once

#include "platform/files/files.h"
#include "platform/gdi/gdi.h"
#include "scan/director/PackedDib.h"
#include "scan/testing/ScanRig.h"

#include <string>

namespace center::testing {

// "" or what failed.
inline std::string pictureOf(const platform::DibImage& image, scan::testing::Picture& picture) {
  HGLOBAL block = scan::makePackedDib(image);
  const std::string read = scan::testing::readDib(block, picture);
  GlobalFree(block);
  return read;
}

inline std::string readPicture(const std::string& windowsPath, scan::testing::Picture& picture) {
  std::string host;
  if (platform::toHostPath(windowsPath, host) != 0) return "no host path";
  platform::DibImage image;
  std::string message;
  if (platform::readImageFile(host, &image, &message) != 0) return "unreadable: " + message;
  return pictureOf(image, picture);
}

inline std::string pictureOfBytes(const std::string& bytes, scan::testing::Picture& picture) {
  platform::DibImage image;
  if (platform::decodeImage(bytes.data(), bytes.size(), &image) != 0) return "undecodable";
  return pictureOf(image, picture);
}

}  // namespace center::testing

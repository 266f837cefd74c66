// What the director's tests share: the library loaded by full path as the
// scan core loads it, test pages, and reading results back.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scan/director/DataDirector.h"

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scan::testing {

// pnqtDDS loaded from the program folder by its full path, its exports
// found by name, one director made; all undone at the end.
class LoadedDirector {
 public:
  LoadedDirector();
  ~LoadedDirector();
  LoadedDirector(const LoadedDirector&) = delete;
  LoadedDirector& operator=(const LoadedDirector&) = delete;

  bool loaded() const { return director_ != nullptr; }
  CDataDirector& director() { return *director_; }
  // A new send record, destroyed with this object.
  CSendInfo* record();
  CreateSenderObjectFunction createSender = nullptr;
  DestroySenderObjectFunction destroySender = nullptr;

 private:
  HMODULE module_ = nullptr;
  CDataDirector* director_ = nullptr;
  DestroyDDSInstanceFunction destroyDirector_ = nullptr;
  CreateSendInfoInstanceFunction createRecord_ = nullptr;
  DestroySendInfoInstanceFunction destroyRecord_ = nullptr;
  std::vector<CSendInfo*> records_;
};

// Frees a global block once.
struct GlobalBlock {
  explicit GlobalBlock(HGLOBAL handle = nullptr) : block(handle) {}
  ~GlobalBlock() {
    if (block) GlobalFree(block);
  }
  GlobalBlock(const GlobalBlock&) = delete;
  GlobalBlock& operator=(const GlobalBlock&) = delete;
  HGLOBAL block;
};

// A test page: width x height at `dpi`, `bits` deep (24: a colour ramp with
// a black square in its top-left quarter; 8: grey; 1: black and white).
platform::DibImage testImage(int width, int height, int bits, int dpi);
HGLOBAL testPage(int width, int height, int bits, int dpi);

// A page of width x height inches at `dpi` (24 bits, white), drawn on by
// `draw` with cairo in inches from the top-left corner.
platform::DibImage drawnPage(double widthInches, double heightInches, int dpi,
                             const std::function<void(cairo_t*)>& draw);
// A letter-wide page of text lines (black on white, 24 bits) at `dpi`,
// turned `degrees` clockwise about its middle.
platform::DibImage textPage(const std::vector<std::string>& lines, int dpi, double degrees = 0);

// The host path of a Windows path of the root.
std::string hostPath(const std::string& windowsPath);
// The bytes of a file of the root (empty when missing).
std::vector<BYTE> fileBytes(const std::string& windowsPath);
bool fileExists(const std::string& windowsPath);
// The names in a folder of the root.
std::vector<std::string> folderNames(const std::string& windowsFolder);
// Decodes a file of the root (page `page`); false when it does not decode.
bool decodeFile(const std::string& windowsPath, platform::DibImage& image, int page = 0);
// Pixel (x, y from the top) of an image, 0x00RRGGBB.
DWORD pixelAt(const platform::DibImage& image, int x, int y);
// The largest difference of one channel between two images of one size.
int largestDifference(const platform::DibImage& a, const platform::DibImage& b);
// The mean difference of a channel (what a lossy copy is judged by).
double meanDifference(const platform::DibImage& a, const platform::DibImage& b);

}  // namespace scan::testing

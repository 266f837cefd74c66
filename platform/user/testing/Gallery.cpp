#include "platform/user/testing/Gallery.h"

#include "platform/user/testing/UiDriver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace platform::user::testing {

std::vector<std::string> galleryPicture(HWND window, const std::string& name) {
  UiDriver ui;
  std::vector<std::string> clipped = ui.clippedLabels(window);
  const char* folder = std::getenv("PNQT_GALLERY");
  if (!folder || !*folder) return clipped;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path base(folder);
  if (!ui.savePng(window, (base / (name + ".png")).string())) clipped.push_back("the picture could not be saved");
  if (!clipped.empty()) {
    // Tests run in parallel: one line per write, appended.
    std::ofstream list(base / "clipped.txt", std::ios::app);
    for (const auto& each : clipped) list << name << ": " << each << '\n';
  }
  return clipped;
}

}  // namespace platform::user::testing

/*
 * Writes a single page as a BMP into the Windows folder and then has the system show it as the
 * desktop background, stopping at the first step that fails.
 */
#include "platform/files/files.h"
#include "platform/user/user.h"
#include "scan/director/Senders.h"

namespace scan {

// One page, as a BMP in the Windows folder, made the desktop's wallpaper.
int WallpaperSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  if (pages.size() != 1) return DDS_ERROR_FILE_TYPE;
  char folder[MAX_PATH] = {};
  const UINT length = GetWindowsDirectoryA(folder, sizeof folder);
  // A length that reaches the buffer's size is the room needed, not a path that was stored.
  if (length == 0 || length >= sizeof folder) return DDS_ERROR_WRITE;
  std::string path = folder;
  if (path.back() != '\\') path += '\\';
  path += kWallpaperFileName;
  Progress progress(record);
  if (const int answer = writeOutputFile(pages, record, path, OutputFormat::Bmp, progress)) return answer;
  if (!SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path.data(), SPIF_UPDATEINIFILE | SPIF_SENDWININICHANGE))
    return DDS_ERROR_SEND;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

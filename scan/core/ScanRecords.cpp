#include "scan/core/ScanRecords.h"

#include "scan/core/ScanSettings.h"

#include <algorithm>
#include <cstring>

namespace scan {

void copyBounded(char* field, std::size_t size, const char* text) {
  if (!field || size == 0) return;
  const std::size_t length = text ? strnlen(text, size - 1) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = '\0';
}

// ================================================================= scan

ScanInfo::ScanInfo() { m_szDeviceName[0] = '\0'; }

void ScanInfo::SetDeviceName(const char* name) { copyBounded(m_szDeviceName, sizeof m_szDeviceName, name); }

void ScanInfo::SetColorFormat(int* format) {
  if (format) m_colorFormat = *format;
}

void ScanInfo::SetContentType(int* type) {
  if (type) m_contentType = *type;
}

void ScanInfo::SetResolution(int x, int y) {
  m_scanResolution[0] = std::clamp(x, SC_MIN_RESOLUTION, SC_MAX_RESOLUTION);
  m_scanResolution[1] = std::clamp(y, SC_MIN_RESOLUTION, SC_MAX_RESOLUTION);
}

void ScanInfo::GetResolution(int* x, int* y) const {
  if (x) *x = m_scanResolution[0];
  if (y) *y = m_scanResolution[1];
}

void ScanInfo::SetScanWindow(float x, float y, float width, float height) {
  m_window[0] = x;
  m_window[1] = y;
  m_window[2] = width;
  m_window[3] = height;
}

void ScanInfo::GetScanWindow(float* x, float* y, float* width, float* height) const {
  if (x) *x = m_window[0];
  if (y) *y = m_window[1];
  if (width) *width = m_window[2];
  if (height) *height = m_window[3];
}

namespace {

// The pixels the window gives; 0 for a window that is none.
template <class Pick>
DWORD windowPixels(const CScanInfo& info, Pick pick) {
  ScanSettings settings;
  if (!ScanSettings::fromRecord(info, settings)) return 0;
  const long long value = pick(settings);
  return value > 0 && value <= 0xFFFFFFFFLL ? static_cast<DWORD>(value) : 0;
}

}  // namespace

DWORD ScanInfo::GetRowLengthInPixels() const {
  return windowPixels(*this, [](const ScanSettings& s) { return s.width(); });
}

DWORD ScanInfo::GetWindowHeightInPixels() const {
  return windowPixels(*this, [](const ScanSettings& s) { return s.height(); });
}

DWORD ScanInfo::GetXPosInPixels() const {
  return windowPixels(*this, [](const ScanSettings& s) { return s.xPixels(); });
}

DWORD ScanInfo::GetYPosInPixels() const {
  return windowPixels(*this, [](const ScanSettings& s) { return s.yPixels(); });
}

DWORD ScanInfo::GetBytesPerRow() const {
  return windowPixels(*this, [](const ScanSettings& s) { return static_cast<long long>(s.deviceRowBytes()); });
}

// ================================================================ image

void ImageInfo::SetResizePercent(int* type, long* percent) {
  set(m_nResizeType, type);
  set(m_lResizePercentage, percent);
}

// ================================================================= send

SendInfo::SendInfo() {
  m_szInFile[0] = m_szImageOutFile[0] = m_szAppName[0] = '\0';
  m_szPrinterDriverName[0] = m_szPrinterName[0] = m_szPrintJobName[0] = '\0';
}

void SendInfo::SetInFile(const char* path) {
  copyBounded(m_szInFile, sizeof m_szInFile, path);
  m_inFiles.clear();
  if (m_szInFile[0]) m_inFiles.emplace_back(m_szInFile);
  m_nNumOfImages = 1;
}

void SendInfo::SetInFileList(const char* const* paths, int count) {
  m_inFiles.clear();
  for (int i = 0; paths && i < count; ++i) {
    char bounded[MAX_PATH];
    copyBounded(bounded, sizeof bounded, paths[i]);
    m_inFiles.emplace_back(bounded);
  }
  m_nNumOfImages = static_cast<int>(m_inFiles.size());
  copyBounded(m_szInFile, sizeof m_szInFile, m_inFiles.empty() ? "" : m_inFiles.front().c_str());
}

CSendInfo* SendInfo::directorRecord(DirectorLink& director) {
  if (!m_directorRecord) m_directorRecord.reset(director.makeRecord());
  return m_directorRecord ? m_directorRecord->get() : nullptr;
}

const char* SendInfo::GetInFileAt(int index) const {
  return index >= 0 && static_cast<std::size_t>(index) < m_inFiles.size()
             ? m_inFiles[static_cast<std::size_t>(index)].c_str()
             : nullptr;
}

}  // namespace scan

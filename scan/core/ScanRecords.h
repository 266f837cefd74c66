// The scan core's three records as the library makes them: every setter
// keeps its value for the getter that the task logger reads; texts are
// copied bounded and terminated.
#pragma once

#include "scan/core/Companions.h"
#include "scan/core/ScanCore.h"

#include <memory>
#include <string>
#include <vector>

namespace scan {

// Copies at most size - 1 characters of `text` (null: none) into `field`
// and terminates it.
void copyBounded(char* field, std::size_t size, const char* text);

class ScanInfo final : public CScanInfo {
 public:
  ScanInfo();
  ~ScanInfo() = default;

  void SetDeviceName(const char* name) override;
  const char* GetDeviceName() const override { return m_szDeviceName; }
  void SetColorFormat(int* format) override;
  int GetColorFormat() const override { return m_colorFormat; }
  void SetContentType(int* type) override;
  int GetContentType() const override { return m_contentType; }
  void SetResolution(int x, int y) override;
  void GetResolution(int* x, int* y) const override;
  void SetScanType(int type) override { m_scanType = type; }
  int GetScanType() const override { return m_scanType; }
  void SetScanWindow(float x, float y, float width, float height) override;
  void GetScanWindow(float* x, float* y, float* width, float* height) const override;
  void SetStatusCallback(SC_STATUS_CALLBACK callback) override { m_statusCallback = callback; }
  SC_STATUS_CALLBACK GetStatusCallback() const override { return m_statusCallback; }
  void SetCallbackData(void* data) override { m_callbackData = data; }
  void* GetCallbackData() const override { return m_callbackData; }
  float GetRowLengthInInches() const override { return m_window[2]; }
  float GetWindowHeightInInches() const override { return m_window[3]; }
  DWORD GetRowLengthInPixels() const override;
  DWORD GetWindowHeightInPixels() const override;
  DWORD GetXPosInPixels() const override;
  DWORD GetYPosInPixels() const override;
  DWORD GetXExtentInPixels() const override { return GetRowLengthInPixels(); }
  DWORD GetYExtentInPixels() const override { return GetWindowHeightInPixels(); }
  DWORD GetBytesPerRow() const override;

 private:
  char m_szDeviceName[MAX_PATH];
  int m_colorFormat = SC_COLOR_RGB;
  int m_contentType = 2;
  int m_scanResolution[2] = {150, 150};
  int m_scanType = 0;
  float m_window[4] = {0, 0, 8.5f, 11.0f};
  SC_STATUS_CALLBACK m_statusCallback = nullptr;
  void* m_callbackData = nullptr;
};

class ImageInfo final : public CImageInfo {
 public:
  ~ImageInfo() = default;

  void SetColorMode(int* mode) override { set(m_nImageColorMode, mode); }
  int GetColorMode() const override { return m_nImageColorMode; }
  void SetDitherIndex(int* index) override { set(m_nDitherIndex, index); }
  int GetDitherIndex() const override { return m_nDitherIndex; }
  void SetThreshold(int* threshold) override { set(m_nImageThreshold, threshold); }
  int GetThreshold() const override { return m_nImageThreshold; }
  void SetGamma(float* gamma) override { set(m_fGamma, gamma); }
  float GetGamma() const override { return m_fGamma; }
  void SetBrightness(int* brightness) override { set(m_nBrightness, brightness); }
  int GetBrightness() const override { return m_nBrightness; }
  void SetContrast(int* contrast) override { set(m_nContrast, contrast); }
  int GetContrast() const override { return m_nContrast; }
  void SetInvert(int* invert) override { set(m_nInvert, invert); }
  int GetInvert() const override { return m_nInvert; }
  void SetRotateAngle(int* degrees) override { set(m_nImageRotate, degrees); }
  int GetRotateAngle() const override { return m_nImageRotate; }
  void SetAutoCrop(int* tolerance) override { set(m_nImageAutoCrop, tolerance); }
  int GetAutoCrop() const override { return m_nImageAutoCrop; }
  void SetHueAngle(int* degrees) override { set(m_nHueAngle, degrees); }
  int GetHueAngle() const override { return m_nHueAngle; }
  void SetSaturation(int* saturation) override { set(m_nSaturation, saturation); }
  int GetSaturation() const override { return m_nSaturation; }
  void SetSharpness(int* sharpness) override { set(m_nSharpness, sharpness); }
  int GetSharpness() const override { return m_nSharpness; }
  void SetWhitePoint(int* whitePoint) override { set(m_nWhitePoint, whitePoint); }
  int GetWhitePoint() const override { return m_nWhitePoint; }
  void SetDeskew(unsigned char* deskew) override { set(m_bDeskew, deskew); }
  unsigned char GetDeskew() const override { return m_bDeskew; }
  void SetDescreen(int* descreen) override { set(m_nDescreen, descreen); }
  int GetDescreen() const override { return m_nDescreen; }
  void SetTextEdge(int* textEdge) override { set(m_nTextEdge, textEdge); }
  int GetTextEdge() const override { return m_nTextEdge; }
  void SetResizePercent(int* type, long* percent) override;
  int GetResizeType() const override { return m_nResizeType; }
  long GetResizePercent() const override { return m_lResizePercentage; }
  void SetStatusCallback(SC_STATUS_CALLBACK callback) override { m_statusCallback = callback; }
  SC_STATUS_CALLBACK GetStatusCallback() const override { return m_statusCallback; }
  void SetCallbackData(void* data) override { m_callbackData = data; }
  void* GetCallbackData() const override { return m_callbackData; }

 private:
  template <class T>
  static void set(T& field, const T* value) {
    if (value) field = *value;
  }

  int m_nImageColorMode = SC_COLOR_RGB;
  int m_nDitherIndex = 0;
  int m_nImageThreshold = 128;
  float m_fGamma = 1.0f;
  int m_nBrightness = 0;
  int m_nContrast = 0;
  int m_nInvert = 0;
  int m_nImageRotate = 0;
  int m_nImageAutoCrop = SC_AUTOCROP_OFF;
  int m_nHueAngle = 0;
  int m_nSaturation = 0;
  int m_nSharpness = 0;
  int m_nWhitePoint = 0;
  unsigned char m_bDeskew = 0;
  int m_nDescreen = 0;
  int m_nTextEdge = 0;
  int m_nResizeType = SC_RESIZE_NORMAL;
  long m_lResizePercentage = 100;
  SC_STATUS_CALLBACK m_statusCallback = nullptr;
  void* m_callbackData = nullptr;
};

class SendInfo final : public CSCSendInfo {
 public:
  SendInfo();
  ~SendInfo() = default;

  void SetSendDestination(int destination) override { m_nSendDestination = destination; }
  int GetSendDestination() const override { return m_nSendDestination; }
  void SetInFile(const char* path) override;
  const char* GetInFile() const override { return m_szInFile; }
  void SetInFileList(const char* const* paths, int count) override;
  int GetInFileCount() const override { return static_cast<int>(m_inFiles.size()); }
  const char* GetInFileAt(int index) const override;
  void SetNumOfImages(int count) override { m_nNumOfImages = count; }
  int GetNumOfImages() const override { return m_nNumOfImages; }
  void SetImageOutFile(const char* path) override { copyBounded(m_szImageOutFile, MAX_PATH, path); }
  const char* GetImageOutFile() const override { return m_szImageOutFile; }
  void SetOutFileType(int type) override { m_outFileType = type; }
  int GetOutFileType() const override { return m_outFileType; }
  void SetDoOCR(BOOL recognise) override { m_bDoOCR = recognise; }
  BOOL GetDoOCR() const override { return m_bDoOCR; }
  void SetDoFastPathCopy(BOOL fastPath) override { m_blnDoFastPathCopy = fastPath; }
  BOOL GetDoFastPathCopy() const override { return m_blnDoFastPathCopy; }
  void SetAppName(const char* program) override { copyBounded(m_szAppName, MAX_PATH, program); }
  const char* GetAppName() const override { return m_szAppName; }
  void SetPrinterDriverName(const char* driver) override { copyBounded(m_szPrinterDriverName, MAX_PATH, driver); }
  const char* GetPrinterDriverName() const override { return m_szPrinterDriverName; }
  void SetPrinterName(const char* printer) override { copyBounded(m_szPrinterName, MAX_PATH, printer); }
  const char* GetPrinterName() const override { return m_szPrinterName; }
  void SetPrintJobName(const char* name) override { copyBounded(m_szPrintJobName, MAX_PATH, name); }
  const char* GetPrintJobName() const override { return m_szPrintJobName; }
  void SetDevMode(DEVMODEA* devmode) override { m_pDevMode = devmode; }
  DEVMODEA* GetDevMode() const override { return m_pDevMode; }
  void SetImage(HGLOBAL dib) override { m_hImage = dib; }
  HGLOBAL GetImage() const override { return m_hImage; }
  void SetPrintPosition(int position) override { m_printPosition = position; }
  int GetPrintPosition() const override { return m_printPosition; }
  void SetPrintSizeMode(int mode) override { m_printSizeMode = mode; }
  int GetPrintSizeMode() const override { return m_printSizeMode; }
  void SetPrintSizePercentage(int percent) override { m_nPrintSizePercentage = percent; }
  int GetPrintSizePercentage() const override { return m_nPrintSizePercentage; }
  void SetCustomWidth(float inches) override { m_fCustomWidth = inches; }
  float GetCustomWidth() const override { return m_fCustomWidth; }
  void SetCustomHeight(float inches) override { m_fCustomHeight = inches; }
  float GetCustomHeight() const override { return m_fCustomHeight; }
  void SetNumOfADFPages(long pages) override { m_lNumOfADFPages = pages; }
  long GetNumOfADFPages() const override { return m_lNumOfADFPages; }
  void SetStatusCallback(SC_STATUS_CALLBACK callback) override { m_statusCallback = callback; }
  SC_STATUS_CALLBACK GetStatusCallback() const override { return m_statusCallback; }
  void SetStatusContext(void* context) override { m_statusContext = context; }
  void* GetStatusContext() const override { return m_statusContext; }

  // The director's record of this one, made at the first send and kept
  // with it (it remembers the document it wrote); null when the director
  // cannot be had.
  CSendInfo* directorRecord(DirectorLink& director);

 private:
  int m_nSendDestination = 0;
  char m_szInFile[MAX_PATH];
  std::vector<std::string> m_inFiles;
  int m_nNumOfImages = 0;
  char m_szImageOutFile[MAX_PATH];
  int m_outFileType = 2;
  BOOL m_bDoOCR = FALSE;
  BOOL m_blnDoFastPathCopy = FALSE;
  char m_szAppName[MAX_PATH];
  char m_szPrinterDriverName[MAX_PATH];
  char m_szPrinterName[MAX_PATH];
  char m_szPrintJobName[MAX_PATH];
  DEVMODEA* m_pDevMode = nullptr;
  HGLOBAL m_hImage = nullptr;
  int m_printPosition = 10;
  int m_printSizeMode = 4;
  int m_nPrintSizePercentage = 100;
  float m_fCustomWidth = 8.5f;
  float m_fCustomHeight = 11.0f;
  long m_lNumOfADFPages = -1;
  SC_STATUS_CALLBACK m_statusCallback = nullptr;
  void* m_statusContext = nullptr;
  std::unique_ptr<DirectorRecord> m_directorRecord;
};

}  // namespace scan

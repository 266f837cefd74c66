// The director's send record: the settings of a send (CSendInfo) and the
// document its last send wrote, so that the next send of a type with pages
// appends to it.
#pragma once

#include "scan/director/DataDirector.h"

#include <string>
#include <vector>

namespace scan {

// What the record remembers of the file it wrote last: its full Windows
// path, and for the types rebuilt whole at each append their pages.
struct WrittenDocument {
  std::string path;
  int format = 0;  // OutputFormat
  // PDF: each page's encoded picture (JPEG or PNG) with its size in
  // points; RTF: each page's recognised text (UTF-8).
  struct Page {
    std::vector<BYTE> picture;
    bool jpeg = false;
    double widthPoints = 0;
    double heightPoints = 0;
    std::string text;
  };
  std::vector<Page> pages;
};

class SendRecord : public CSendInfo {
 public:
  SendRecord() = default;
  virtual ~SendRecord() = default;
  SendRecord(const SendRecord&) = delete;
  SendRecord& operator=(const SendRecord&) = delete;

  void SetSendDestination(int destination) override { destination_ = destination; }
  int GetSendDestination() const override { return destination_; }
  void SetOutFileType(int type) override { outFileType_ = type; }
  int GetOutFileType() const override { return outFileType_; }
  void SetImageOutFile(const char* path) override { outFile_ = bounded(path); }
  const char* GetImageOutFile() const override { return outFile_.c_str(); }
  void SetInFile(const char* path) override;
  void SetInFileList(const char* const* paths, int count) override;
  int GetNumOfImages() const override { return static_cast<int>(inFiles_.size()); }
  void SetAppName(const char* program) override { appName_ = bounded(program); }
  const char* GetAppName() const override { return appName_.c_str(); }
  void SetPrinterName(const char* printer) override { printerName_ = bounded(printer); }
  void SetPrintJobName(const char* name) override { jobName_ = bounded(name); }
  void SetDevMode(const DEVMODEA* devmode) override { devmode_ = devmode; }
  void SetPrintPosition(int position) override { printPosition_ = position; }
  void SetPrintSizeMode(int mode) override { printSizeMode_ = mode; }
  void SetPrintSizePercentage(int percent) override { printPercentage_ = percent; }
  void SetCustomWidth(float inches) override { customWidth_ = inches; }
  void SetCustomHeight(float inches) override { customHeight_ = inches; }
  void SetDoOCR(bool recognise) override { doOcr_ = recognise; }
  void SetDoFastPathCopy(bool fastPath) override { fastPathCopy_ = fastPath; }
  void SetStatusCallback(DDS_STATUS_CALLBACK callback) override { callback_ = callback; }
  void SetStatusContext(void* context) override { context_ = context; }

  const std::vector<std::string>& inFiles() const { return inFiles_; }
  const std::string& outFile() const { return outFile_; }
  const std::string& appName() const { return appName_; }
  const std::string& printerName() const { return printerName_; }
  const std::string& jobName() const { return jobName_; }
  const DEVMODEA* devmode() const { return devmode_; }
  int printPosition() const { return printPosition_; }
  int printSizeMode() const { return printSizeMode_; }
  int printPercentage() const { return printPercentage_; }
  float customWidth() const { return customWidth_; }
  float customHeight() const { return customHeight_; }
  bool doOcr() const { return doOcr_; }
  bool fastPathCopy() const { return fastPathCopy_; }
  DDS_STATUS_CALLBACK callback() const { return callback_; }
  void* context() const { return context_; }

  WrittenDocument& written() { return written_; }

 private:
  // Texts keep at most MAX_PATH - 1 characters, as the records they stand
  // for hold them.
  static std::string bounded(const char* text);

  int destination_ = DDS_PRINTER;
  int outFileType_ = SC_FILETYPE_JPG;
  std::string outFile_;
  std::vector<std::string> inFiles_;
  std::string appName_;
  std::string printerName_;
  std::string jobName_;
  const DEVMODEA* devmode_ = nullptr;
  int printPosition_ = SC_PRINT_POSITION_DEFAULT;
  int printSizeMode_ = SC_PRINT_DEFAULT;
  int printPercentage_ = 100;
  float customWidth_ = 8.5f;
  float customHeight_ = 11.0f;
  bool doOcr_ = false;
  bool fastPathCopy_ = false;
  DDS_STATUS_CALLBACK callback_ = nullptr;
  void* context_ = nullptr;
  WrittenDocument written_;
};

// Reports progress through the record's callback and tells a cancel.
class Progress {
 public:
  explicit Progress(const SendRecord& record) : record_(record) {}
  // False when the callback asked the send to stop.
  bool report(int percent);
  // The destination has the pages: 100, whatever the answer.
  void finished();

 private:
  const SendRecord& record_;
  int last_ = -1;
};

}  // namespace scan

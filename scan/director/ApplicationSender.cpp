#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "scan/director/SafeFiles.h"
#include "scan/director/Senders.h"

namespace scan {

// The pages become a file (the record's out file, else a new temporary
// file that becomes the application's) and the program starts with the
// file as its one argument: the program's path and the file are two
// arguments of the command line, no shell reads it.
int ApplicationSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  if (record.appName().empty()) return DDS_ERROR_ARGUMENT;
  OutputFormat format;
  if (const int answer = chooseFormat(record.outFile(), record.GetOutFileType(), format)) return answer;
  Progress progress(record);
  TemporaryFile temporary;
  std::string file = record.outFile();
  // A file this send makes is removed again when the program cannot start.
  bool madeHere = false;
  if (file.empty()) {
    if (temporary.create(extensionOf(format)) != 0) return DDS_ERROR_WRITE;
    file = temporary.path();
  } else {
    madeHere = GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES;
  }
  if (const int answer = writeOutputFile(pages, record, file, format, progress)) return answer;

  std::string commandLine = platform::quoteArgument(record.appName()) + " " + platform::quoteArgument(file);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(record.appName().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    if (madeHere) DeleteFileA(file.c_str());
    return DDS_ERROR_SEND;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  temporary.release();
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

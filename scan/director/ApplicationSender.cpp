#include "platform/files/files.h"
#include "platform/kernel/kernel.h"
#include "scan/director/SafeFiles.h"
#include "scan/director/Senders.h"

namespace scan {

namespace {

bool endsProgram(const std::string& text, std::size_t at) {
  return at + 4 <= text.size() && platform::equalsIgnoreCase(text.substr(at, 4), ".exe") &&
         (at + 4 == text.size() || text[at + 4] == ' ' || text[at + 4] == '\t');
}

// The program with its own arguments and the file as one argument of its
// own; no shell reads the command line.
bool startProgram(const ApplicationCommand& command, const std::string& file) {
  std::string commandLine = platform::quoteArgument(command.program);
  if (!command.arguments.empty()) commandLine += " " + command.arguments;
  commandLine += " " + platform::quoteArgument(file);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(command.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    return false;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

ApplicationCommand splitApplicationCommand(const std::string& command) {
  ApplicationCommand split;
  std::size_t end = std::string::npos;
  if (!command.empty() && command[0] == '"') {
    const std::size_t close = command.find('"', 1);
    if (close != std::string::npos) {
      split.program = command.substr(1, close - 1);
      end = close + 1;
    }
  } else {
    // Unquoted, a program's path may hold blanks: it ends with its ".exe".
    for (std::size_t at = command.find('.'); at != std::string::npos; at = command.find('.', at + 1)) {
      if (endsProgram(command, at)) {
        split.program = command.substr(0, at + 4);
        end = at + 4;
        break;
      }
    }
  }
  if (end == std::string::npos) {
    split.program = command;
    return split;
  }
  const std::size_t first = command.find_first_not_of(" \t", end);
  if (first != std::string::npos) split.arguments = command.substr(first);
  return split;
}

// The pages become a file (the record's out file, else a new temporary
// file that becomes the application's) and the program starts on it.
int ApplicationSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  const ApplicationCommand command = splitApplicationCommand(record.appName());
  if (command.program.empty()) return DDS_ERROR_ARGUMENT;
  OutputFormat format;
  if (const int answer = chooseFormat(record, format)) return answer;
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

  if (!startProgram(command, file)) {
    if (madeHere) DeleteFileA(file.c_str());
    return DDS_ERROR_SEND;
  }
  temporary.release();
  progress.finished();
  return DDS_SUCCESS;
}

int ApplicationSender::deliverInFiles(SendRecord& record) {
  if (record.GetOutFileType() != SC_FILETYPE_DEFAULT || !record.outFile().empty() || record.inFiles().size() != 1)
    return Sender::deliverInFiles(record);
  const ApplicationCommand command = splitApplicationCommand(record.appName());
  if (command.program.empty()) return DDS_ERROR_ARGUMENT;
  // The program gets the file by its full name: it may start elsewhere.
  std::string file;
  if (!fullPathOf(record.inFiles().front(), file)) return DDS_ERROR_BAD_IMAGE;
  const DWORD attributes = GetFileAttributesA(file.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return DDS_ERROR_BAD_IMAGE;
  HANDLE readable =
      CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (readable == INVALID_HANDLE_VALUE) return DDS_ERROR_BAD_IMAGE;
  CloseHandle(readable);
  Progress progress(record);
  if (!progress.report(0)) return DDS_ERROR_CANCELLED;
  if (!startProgram(command, file)) return DDS_ERROR_SEND;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

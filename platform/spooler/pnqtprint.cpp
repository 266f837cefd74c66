// The print command: sends a file to a printer of the spooler as one job.
//
//   pnqtprint -P printer [-J job name] [-w seconds] file
//
// The job name is the file's name unless -J gives one. With -w the command
// waits, at most that long, until the job has printed (the device reported
// its last page), failed or been deleted. Exit codes: 0 queued (printed
// with -w), 1 usage, 2 the file cannot be read, 3 the printer refused the
// job, 4 the job failed or was deleted, 5 the wait ran out.
#include "platform/base/base.h"
#include "platform/spooler/spooler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string errorText(DWORD error) {
  char text[512] = {};
  if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                     nullptr) == 0)
    return "error " + std::to_string(error);
  std::string message = text;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message + " (" + std::to_string(error) + ")";
}

int usage() {
  std::fprintf(stderr, "usage: pnqtprint -P printer [-J job name] [-w seconds] file\n");
  return 1;
}

struct Printer {
  HANDLE handle = nullptr;
  ~Printer() {
    if (handle) ClosePrinter(handle);
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string printerName;
  std::string jobName;
  std::string file;
  long waitSeconds = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if ((argument == "-P" || argument == "-J" || argument == "-w") && i + 1 < argc) {
      const std::string value = argv[++i];
      if (argument == "-P") printerName = value;
      if (argument == "-J") jobName = value;
      if (argument == "-w") {
        char* end = nullptr;
        waitSeconds = std::strtol(value.c_str(), &end, 10);
        if (*end != '\0' || waitSeconds < 0 || waitSeconds > 24 * 3600) return usage();
      }
    } else if (!argument.empty() && argument[0] != '-' && file.empty()) {
      file = argument;
    } else {
      return usage();
    }
  }
  if (printerName.empty() || file.empty()) return usage();

  std::ifstream input(file, std::ios::binary);
  if (!input) {
    std::fprintf(stderr, "pnqtprint: %s: cannot be read\n", file.c_str());
    return 2;
  }
  if (jobName.empty()) {
    const std::size_t slash = file.find_last_of('/');
    jobName = slash == std::string::npos ? file : file.substr(slash + 1);
  }

  Printer printer;
  PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterA(printerName.data(), &printer.handle, &defaults)) {
    std::fprintf(stderr, "pnqtprint: printer \"%s\": %s\n", printerName.c_str(), errorText(GetLastError()).c_str());
    return 3;
  }
  char datatype[] = "RAW";
  DOC_INFO_1A doc{jobName.data(), nullptr, datatype};
  const DWORD jobId = StartDocPrinterA(printer.handle, 1, reinterpret_cast<LPBYTE>(&doc));
  if (jobId == 0) {
    std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
    return 3;
  }
  std::vector<char> buffer(1 << 20);
  while (input) {
    input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const DWORD got = static_cast<DWORD>(input.gcount());
    if (got == 0) break;
    DWORD written = 0;
    if (!WritePrinter(printer.handle, buffer.data(), got, &written)) {
      std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
      return 3;
    }
  }
  if (input.bad()) {
    std::fprintf(stderr, "pnqtprint: %s: read failed\n", file.c_str());
    return 2;
  }
  if (!EndDocPrinter(printer.handle)) {
    std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
    return 3;
  }
  std::printf("job %u on \"%s\"\n", jobId, printerName.c_str());
  if (waitSeconds < 0) return 0;

  DWORD status = 0;
  if (!platform::spooler::waitForJobEnd(jobId, static_cast<DWORD>(waitSeconds) * 1000, status)) {
    std::fprintf(stderr, "pnqtprint: job %u has not ended yet (status 0x%x)\n", jobId, status);
    return 5;
  }
  if ((status & JOB_STATUS_PRINTED) != 0) {
    std::printf("job %u printed\n", jobId);
    return 0;
  }
  if ((status & JOB_STATUS_DELETED) != 0) {
    std::fprintf(stderr, "pnqtprint: job %u was deleted\n", jobId);
  } else {
    std::fprintf(stderr, "pnqtprint: job %u failed: %s\n", jobId,
                 errorText(platform::spooler::jobError(jobId)).c_str());
  }
  return 4;
}

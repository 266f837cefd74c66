// The print command: prints a file on a printer of the spooler as one job,
// and lists, cancels and restarts the printer's jobs (see usageText). With
// -w it waits for the job's outcome, through restarts of the spooler.
#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "platform/spooler/spooler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: pnqtprint -P printer [-J job name] [-w seconds] file\n"
    "       pnqtprint -P printer -l\n"
    "       pnqtprint -P printer -c job\n"
    "       pnqtprint -P printer -r job [-w seconds]\n"
    "       pnqtprint --help\n";

constexpr const char* kHelp =
    "\n"
    "  file         prints the file as one job; its name is the file's name, or the -J text\n"
    "  -l           lists the printer's jobs that have not printed: id, state, bytes, name\n"
    "  -c job       cancels the job (one being printed stops at its next write)\n"
    "  -r job       prints a queued, paused or failed job again from its start\n"
    "  -w seconds   waits, at most that long, until the job has printed, failed or been\n"
    "               cancelled, also while the spooler is started again; a job whose device\n"
    "               does not report its end is \"sent\" once its data went\n"
    "\n"
    "exit codes: 0 done (printed, with -w), 1 usage, 2 the file cannot be read or is empty,\n"
    "3 the printer or the spooler refused, 4 the job failed or was cancelled,\n"
    "5 the wait ran out\n";

// A file is read and handed to the spooler in pieces of this size; the
// first is smaller.
constexpr std::size_t kPiece = 1 << 20;
constexpr std::size_t kFirstPiece = 64 * 1024;

enum Exit { kDone = 0, kUsageError = 1, kUnreadable = 2, kRefused = 3, kFailed = 4, kWaitRanOut = 5 };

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
  std::fputs(kUsage, stderr);
  return kUsageError;
}

struct Options {
  std::string printer;
  std::string jobName;
  std::string file;
  long waitSeconds = -1;
  bool list = false;
  DWORD cancel = 0;
  DWORD restart = 0;
};

bool number(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high;
}

// False on a usage error.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool valued =
        argument == "-P" || argument == "-J" || argument == "-w" || argument == "-c" || argument == "-r";
    if (valued && i + 1 >= argc) return false;
    long value = 0;
    if (argument == "-P") {
      options.printer = argv[++i];
    } else if (argument == "-J") {
      options.jobName = argv[++i];
    } else if (argument == "-w") {
      if (!number(argv[++i], 0, 24 * 3600, value)) return false;
      options.waitSeconds = value;
    } else if (argument == "-c" || argument == "-r") {
      if (!number(argv[++i], 1, 0xFFFF, value)) return false;
      (argument == "-c" ? options.cancel : options.restart) = static_cast<DWORD>(value);
    } else if (argument == "-l") {
      options.list = true;
    } else if (!argument.empty() && argument[0] != '-' && options.file.empty()) {
      options.file = argument;
    } else {
      return false;
    }
  }
  const int operations = !options.file.empty() + options.list + (options.cancel != 0) + (options.restart != 0);
  if (options.printer.empty() || operations != 1) return false;
  if (!options.jobName.empty() && options.file.empty()) return false;
  return options.waitSeconds < 0 || !options.file.empty() || options.restart != 0;
}

class Printer {
 public:
  explicit Printer(const std::string& name) : name_(name) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    std::string copy = name;
    if (!OpenPrinterA(copy.data(), &handle_, &defaults)) {
      handle_ = nullptr;
      std::fprintf(stderr, "pnqtprint: printer \"%s\": %s\n", name.c_str(), errorText(GetLastError()).c_str());
    }
  }
  ~Printer() {
    if (handle_) ClosePrinter(handle_);
  }
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  HANDLE get() const { return handle_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  HANDLE handle_ = nullptr;
};

// The printer's jobs at level 2, ended ones too; false when they cannot be read.
bool readJobs(const Printer& printer, std::vector<BYTE>& buffer, std::vector<JOB_INFO_2A>& jobs) {
  DWORD needed = 0;
  DWORD returned = 0;
  if (!EnumJobsA(printer.get(), 0, 0xFFFFFFFF, 2, nullptr, 0, &needed, &returned) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  buffer.assign(needed, 0);
  if (needed > 0 && !EnumJobsA(printer.get(), 0, 0xFFFFFFFF, 2, buffer.data(), needed, &needed, &returned))
    return false;
  jobs.assign(returned, JOB_INFO_2A{});
  if (returned > 0) std::memcpy(jobs.data(), buffer.data(), returned * sizeof(JOB_INFO_2A));
  return true;
}

bool ended(DWORD status) { return (status & (JOB_STATUS_PRINTED | JOB_STATUS_DELETED)) != 0; }

std::string stateText(DWORD status) {
  if ((status & JOB_STATUS_PRINTED) != 0) return "printed";
  if ((status & JOB_STATUS_DELETED) != 0) return "cancelled";
  if ((status & JOB_STATUS_DELETING) != 0) return "cancelling";
  if ((status & JOB_STATUS_ERROR) != 0) return "failed";
  if ((status & JOB_STATUS_PRINTING) != 0)
    return (status & JOB_STATUS_COMPLETE) != 0 ? "printing, all sent" : "printing";
  if ((status & JOB_STATUS_SPOOLING) != 0) return "spooling";
  if ((status & JOB_STATUS_PAUSED) != 0) return "paused";
  return "queued";
}

int listJobs(const Printer& printer) {
  std::vector<BYTE> buffer;
  std::vector<JOB_INFO_2A> jobs;
  if (!readJobs(printer, buffer, jobs)) {
    std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
    return kRefused;
  }
  std::vector<const JOB_INFO_2A*> waiting;
  for (const JOB_INFO_2A& job : jobs)
    if (!ended(job.Status)) waiting.push_back(&job);
  std::printf("%s: %zu job%s\n", printer.name().c_str(), waiting.size(), waiting.size() == 1 ? "" : "s");
  if (waiting.empty()) return kDone;
  std::printf("%7s  %-18s  %10s  %s\n", "job", "state", "bytes", "name");
  for (const JOB_INFO_2A* job : waiting) {
    std::string line = job->pDocument ? job->pDocument : "";
    if ((job->Status & JOB_STATUS_ERROR) != 0) line += "  (" + errorText(platform::spooler::jobError(job->JobId)) + ")";
    std::printf("%7u  %-18s  %10u  %s\n", job->JobId, stateText(job->Status).c_str(), job->Size, line.c_str());
  }
  return kDone;
}

// The outcome of a job, waited for at most `seconds`.
int waitForOutcome(DWORD jobId, long seconds) {
  DWORD status = 0;
  const bool done = platform::spooler::waitForJobEnd(
      jobId, static_cast<DWORD>(seconds) * 1000, status,
      [jobId] {
        std::fprintf(stderr, "pnqtprint: the spooler stopped before job %u ended; it is started again\n", jobId);
      },
      [jobId](DWORD process) {
        if (process != 0)
          std::fprintf(stderr, "pnqtprint: the spooler runs again (process %u); job %u goes on\n", process, jobId);
        else std::fprintf(stderr, "pnqtprint: the spooler cannot be started\n");
      });
  if (!done) {
    std::fprintf(stderr, "pnqtprint: job %u has not ended yet (%s)\n", jobId, stateText(status).c_str());
    return kWaitRanOut;
  }
  if ((status & JOB_STATUS_PRINTED) != 0) {
    // A job the spooler ended itself once its data went (a monitor of the
    // 9x line reports no last page) is not known printed.
    const bool reported = (platform::spooler::jobControls(jobId) & (1u << JOB_CONTROL_LAST_PAGE_EJECTED)) != 0;
    std::printf(reported ? "job %u printed\n" : "job %u sent; the device does not report its end\n", jobId);
    return kDone;
  }
  if ((status & JOB_STATUS_DELETED) != 0) std::fprintf(stderr, "pnqtprint: job %u was cancelled\n", jobId);
  else
    std::fprintf(stderr, "pnqtprint: job %u failed: %s\n", jobId,
                 errorText(platform::spooler::jobError(jobId)).c_str());
  return kFailed;
}

// The status of a job of the printer; false when the printer has no such job.
bool jobStatusOn(const Printer& printer, DWORD jobId, DWORD& status) {
  DWORD needed = 0;
  if (GetJobA(printer.get(), jobId, 1, nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  std::vector<BYTE> buffer(needed);
  if (!GetJobA(printer.get(), jobId, 1, buffer.data(), needed, &needed)) return false;
  status = reinterpret_cast<const JOB_INFO_1A*>(buffer.data())->Status;
  return true;
}

// Cancels or restarts a job of the printer.
int controlJob(const Printer& printer, DWORD jobId, DWORD command, long waitSeconds) {
  const bool restart = command == JOB_CONTROL_RESTART;
  DWORD status = 0;
  if (!jobStatusOn(printer, jobId, status)) {
    std::fprintf(stderr, "pnqtprint: no job %u on \"%s\"\n", jobId, printer.name().c_str());
    return kRefused;
  }
  if (ended(status)) {
    std::fprintf(stderr, "pnqtprint: job %u has ended (%s)%s\n", jobId, stateText(status).c_str(),
                 restart ? ": its data are gone" : "");
    return kRefused;
  }
  if (!SetJobA(printer.get(), jobId, 0, nullptr, command)) {
    const DWORD error = GetLastError();
    if (error == ERROR_BUSY)
      std::fprintf(stderr, "pnqtprint: job %u is %s; it can be restarted once it has ended\n", jobId,
                   stateText(status).c_str());
    else std::fprintf(stderr, "pnqtprint: job %u: %s\n", jobId, errorText(error).c_str());
    return kRefused;
  }
  if (!restart) {
    jobStatusOn(printer, jobId, status);
    std::printf((status & JOB_STATUS_DELETED) != 0 ? "job %u cancelled\n" : "job %u stops at its next write\n", jobId);
    return kDone;
  }
  std::printf("job %u restarted\n", jobId);
  std::fflush(stdout);
  return waitSeconds < 0 ? kDone : waitForOutcome(jobId, waitSeconds);
}

// Whether the file can be printed, saying why not: a folder or an empty
// file would make a job that sends nothing. A pipe is read as it comes.
bool printable(const std::string& file) {
  struct stat status {};
  const char* reason = nullptr;
  if (::stat(file.c_str(), &status) != 0) reason = std::strerror(errno);
  else if (S_ISDIR(status.st_mode)) reason = "is a folder";
  else if (S_ISREG(status.st_mode) && status.st_size == 0) reason = "is empty, nothing to print";
  if (!reason) return true;
  std::fprintf(stderr, "pnqtprint: %s: %s\n", file.c_str(), reason);
  return false;
}

int printFile(const Printer& printer, const Options& options) {
  const platform::ScopedFd input(::open(options.file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input) {
    std::fprintf(stderr, "pnqtprint: %s: cannot be read: %s\n", options.file.c_str(), std::strerror(errno));
    return kUnreadable;
  }
  std::string jobName = options.jobName;
  if (jobName.empty()) {
    const std::size_t slash = options.file.find_last_of('/');
    jobName = slash == std::string::npos ? options.file : options.file.substr(slash + 1);
  }
  char datatype[] = "RAW";
  DOC_INFO_1A doc{jobName.data(), nullptr, datatype};
  const DWORD jobId = StartDocPrinterA(printer.get(), 1, reinterpret_cast<LPBYTE>(&doc));
  if (jobId == 0) {
    std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
    return kRefused;
  }
  // Not cleared first: clearing a mebibyte that a small file never fills
  // cost the job's first write (and with it the start of its printing)
  // half a millisecond of page faults.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kPiece);
  // The first piece is small: the job's first bytes wake its despooler,
  // which prints the job while the rest is written. A pipe gives what it
  // holds, at most a piece.
  std::size_t piece = kFirstPiece;
  for (;;) {
    const ssize_t got = ::read(input.get(), buffer.get(), piece);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      std::fprintf(stderr, "pnqtprint: %s: read failed: %s\n", options.file.c_str(), std::strerror(errno));
      return kUnreadable;
    }
    if (got == 0) break;
    piece = kPiece;
    DWORD written = 0;
    if (!WritePrinter(printer.get(), buffer.get(), static_cast<DWORD>(got), &written)) {
      std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
      return kRefused;
    }
  }
  if (!EndDocPrinter(printer.get())) {
    std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
    return kRefused;
  }
  std::printf("job %u on \"%s\"\n", jobId, printer.name().c_str());
  std::fflush(stdout);
  return options.waitSeconds < 0 ? kDone : waitForOutcome(jobId, options.waitSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return kDone;
  }
  Options options;
  if (!parse(argc, argv, options)) return usage();
  if (!options.file.empty() && !printable(options.file)) return kUnreadable;
  const Printer printer(options.printer);
  if (!printer.get()) return kRefused;
  if (options.list) return listJobs(printer);
  if (options.cancel != 0) return controlJob(printer, options.cancel, JOB_CONTROL_CANCEL, -1);
  if (options.restart != 0) return controlJob(printer, options.restart, JOB_CONTROL_RESTART, options.waitSeconds);
  return printFile(printer, options);
}

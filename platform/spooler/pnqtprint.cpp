// The print command: prints a file on a printer of the spooler as one job,
// and lists, cancels and restarts the printer's jobs (see usageText). With
// -w it waits for the job's outcome, through restarts of the spooler.
#include "platform/base/base.h"
#include "platform/base/commandline.h"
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
    "       pnqtprint -L\n"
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
    "  -L           lists the printers of the root\n"
    "\n"
    "The root is $PNQT_ROOT (else ~/.local/share/pnqt); pnqtprint never makes one.\n"
    "\n"
    "exit codes: 0 done (printed, with -w), 1 usage, 2 the file cannot be read or is empty,\n"
    "3 the printer or the spooler refused, 4 the job failed or was cancelled,\n"
    "5 the wait ran out, 6 no system is installed in the root\n";

// A file is read and handed to the spooler in pieces of this size; the
// first is smaller.
constexpr std::size_t kPiece = 1 << 20;
constexpr std::size_t kFirstPiece = 64 * 1024;

enum Exit { kDone = 0, kUsageError = 1, kUnreadable = 2, kRefused = 3, kFailed = 4, kWaitRanOut = 5 };
static_assert(platform::kNoSystemExitCode == 6, "the exit codes of the help text");

std::string errorText(DWORD error) {
  char text[512] = {};
  if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, sizeof text,
                     nullptr) == 0)
    return "error " + std::to_string(error);
  std::string message = text;
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message + " (" + std::to_string(error) + ")";
}

// Why a job of the printer failed. One whose port failed before it took
// anything did not reach the device: whatever the port's number says (a
// handle or a file not found), a person needs to hear that the device does
// not answer.
std::string jobFailureText(const std::string& printer, DWORD jobId) {
  const DWORD error = platform::spooler::jobError(jobId);
  if (platform::spooler::jobUnanswered(jobId))
    return "the device \"" + printer + "\" does not answer (" + std::to_string(error) + ")";
  return errorText(error);
}

// Names what was wrong with the command line, then the usage.
int usage(const std::string& wrong) {
  std::fprintf(stderr, "pnqtprint: %s\n%s", wrong.c_str(), kUsage);
  return kUsageError;
}

struct Options {
  std::string printer;
  std::string jobName;
  std::string file;
  long waitSeconds = -1;
  bool list = false;
  bool printers = false;
  DWORD cancel = 0;
  DWORD restart = 0;
};

bool number(const char* text, long low, long high, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && value >= low && value <= high;
}

// What is wrong with the command line; empty when nothing is.
std::string parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool valued =
        argument == "-P" || argument == "-J" || argument == "-w" || argument == "-c" || argument == "-r";
    if (valued && i + 1 >= argc) return argument + " needs a value";
    long value = 0;
    if (argument == "-P") {
      options.printer = argv[++i];
    } else if (argument == "-J") {
      options.jobName = argv[++i];
    } else if (argument == "-w") {
      if (!number(argv[++i], 0, 24 * 3600, value))
        return std::string("-w ") + argv[i] + ": not a number of seconds from 0 to 86400";
      options.waitSeconds = value;
    } else if (argument == "-c" || argument == "-r") {
      if (!number(argv[++i], 1, 0xFFFF, value))
        return argument + " " + argv[i] + ": not a job id (a number from 1 to 65535, as -l lists them)";
      (argument == "-c" ? options.cancel : options.restart) = static_cast<DWORD>(value);
    } else if (argument == "-l") {
      options.list = true;
    } else if (argument == "-L") {
      options.printers = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + argument;
    } else if (!options.file.empty()) {
      return "one file at a time: \"" + options.file + "\", then \"" + argument + "\"";
    } else if (argument.empty()) {
      return "an empty file name";
    } else {
      options.file = argument;
    }
  }
  const int operations = !options.file.empty() + options.list + (options.cancel != 0) + (options.restart != 0);
  if (options.printers) {
    if (operations != 0 || !options.printer.empty() || !options.jobName.empty() || options.waitSeconds >= 0)
      return "-L lists the printers and takes nothing else";
    return {};
  }
  if (operations == 0) return "nothing to do: a file to print, -l, -c job or -r job";
  if (operations > 1) return "one of a file, -l, -c job and -r job at a time";
  if (options.printer.empty()) return "no printer: -P printer (pnqtprint -L lists them)";
  if (!options.jobName.empty() && options.file.empty()) return "-J names the job of a file to print";
  if (options.waitSeconds >= 0 && options.file.empty() && options.restart == 0)
    return "-w waits for a file printed or a job restarted";
  return {};
}

// The names of the root's printers; false when they cannot be read.
bool printerNames(std::vector<std::string>& names) {
  DWORD needed = 0;
  DWORD returned = 0;
  if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned) &&
      GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  std::vector<BYTE> buffer(needed);
  if (needed > 0 && !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned))
    return false;
  names.clear();
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i) names.emplace_back(printers[i].pPrinterName ? printers[i].pPrinterName : "");
  return true;
}

int listPrinters() {
  std::vector<std::string> names;
  if (!printerNames(names)) {
    std::fprintf(stderr, "pnqtprint: %s\n", errorText(GetLastError()).c_str());
    return kRefused;
  }
  std::printf("%s: %zu printer%s\n", platform::rootPath().c_str(), names.size(), names.size() == 1 ? "" : "s");
  for (const std::string& name : names) std::printf("  %s\n", name.c_str());
  return kDone;
}

// Why a printer could not be opened; an unknown name is answered with the
// printers the root has.
void sayWhyNotOpened(const std::string& name, DWORD error) {
  std::vector<std::string> names;
  if (error != ERROR_INVALID_PRINTER_NAME || !printerNames(names)) {
    std::fprintf(stderr, "pnqtprint: printer \"%s\": %s\n", name.c_str(), errorText(error).c_str());
    return;
  }
  std::string known;
  for (const std::string& printer : names) known += (known.empty() ? "\"" : ", \"") + printer + "\"";
  std::fprintf(stderr, "pnqtprint: no printer \"%s\" in the root %s (%s); %s\n", name.c_str(),
               platform::rootPath().c_str(), errorText(error).c_str(),
               names.empty() ? "it has no printer; PNQT_ROOT names the root of an installed system"
                             : ("its printers: " + known).c_str());
}

class Printer {
 public:
  explicit Printer(const std::string& name) : name_(name) {
    PRINTER_DEFAULTSA defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    std::string copy = name;
    if (!OpenPrinterA(copy.data(), &handle_, &defaults)) {
      const DWORD error = GetLastError();
      handle_ = nullptr;
      sayWhyNotOpened(name, error);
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
    if ((job->Status & JOB_STATUS_ERROR) != 0)
      line += "  (" + jobFailureText(printer.name(), job->JobId) + ")";
    std::printf("%7u  %-18s  %10u  %s\n", job->JobId, stateText(job->Status).c_str(), job->Size, line.c_str());
  }
  return kDone;
}

// The outcome of a job, waited for at most `seconds`.
int waitForOutcome(const Printer& printer, DWORD jobId, long seconds) {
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
                 jobFailureText(printer.name(), jobId).c_str());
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
  return waitSeconds < 0 ? kDone : waitForOutcome(printer, jobId, waitSeconds);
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

// A piece of the file, on whole pages: the kernel's copies between the
// file's pages and a buffer that starts a few bytes into its page (as
// malloc's large blocks do) run about twenty times slower on this
// processor.
struct alignas(4096) Piece {
  char bytes[kPiece];
};

// The file to print, opened, with its first piece read.
struct Input {
  platform::ScopedFd fd;
  // Not cleared first: clearing a mebibyte that a small file never fills
  // cost the job's first write (and with it the start of its printing)
  // half a millisecond of page faults.
  std::unique_ptr<Piece> piece = std::make_unique_for_overwrite<Piece>();
  ssize_t got = 0;
};

// Reads a piece of the file into the buffer: its size, 0 at the end, -1
// (said) on a failure.
ssize_t readPiece(Input& input, const std::string& file, std::size_t size) {
  ssize_t got = 0;
  do got = ::read(input.fd.get(), input.piece->bytes, size);
  while (got < 0 && errno == EINTR);
  if (got < 0) std::fprintf(stderr, "pnqtprint: %s: read failed: %s\n", file.c_str(), std::strerror(errno));
  return got;
}

// Opens the file and reads its first piece, before any printer is asked:
// a device or pipe that gives nothing (/dev/null) is as empty as an empty
// file. The first piece is small: the job's first bytes wake its
// despooler, which prints the job while the rest is written. A pipe gives
// what it holds, at most a piece.
bool openInput(const std::string& file, Input& input) {
  input.fd.reset(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!input.fd) {
    std::fprintf(stderr, "pnqtprint: %s: cannot be read: %s\n", file.c_str(), std::strerror(errno));
    return false;
  }
  input.got = readPiece(input, file, kFirstPiece);
  if (input.got == 0) std::fprintf(stderr, "pnqtprint: %s: is empty, nothing to print\n", file.c_str());
  return input.got > 0;
}

int printFile(const Printer& printer, const Options& options, Input& input) {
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
  for (ssize_t got = input.got; got != 0; got = readPiece(input, options.file, kPiece)) {
    if (got < 0) return kUnreadable;
    DWORD written = 0;
    if (!WritePrinter(printer.get(), input.piece->bytes, static_cast<DWORD>(got), &written)) {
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
  return options.waitSeconds < 0 ? kDone : waitForOutcome(printer, jobId, options.waitSeconds);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return kDone;
  }
  Options options;
  if (const std::string wrong = parse(argc, argv, options); !wrong.empty()) return usage(wrong);
  Input input;
  if (!options.file.empty() && (!printable(options.file) || !openInput(options.file, input))) return kUnreadable;
  platform::requireInstalledSystem("pnqtprint");
  if (options.printers) return listPrinters();
  const Printer printer(options.printer);
  if (!printer.get()) return kRefused;
  if (options.list) return listJobs(printer);
  if (options.cancel != 0) return controlJob(printer, options.cancel, JOB_CONTROL_CANCEL, -1);
  if (options.restart != 0) return controlJob(printer, options.restart, JOB_CONTROL_RESTART, options.waitSeconds);
  return printFile(printer, options, input);
}

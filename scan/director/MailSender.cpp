#include "platform/files/files.h"
#include "platform/mapi/mapi.h"
#include "platform/modules/modules.h"
#include "scan/director/DocumentWriter.h"
#include "scan/director/Pages.h"
#include "scan/director/SafeFiles.h"
#include "scan/director/Senders.h"

#include <memory>
#include <new>

namespace scan {

namespace {

using SendMailFunction = ULONG (*)(LHANDLE, ULONG_PTR, lpMapiMessage, FLAGS, ULONG);

// Frees the mail library on every way out.
class MailLibrary {
 public:
  MailLibrary() : module_(LoadLibraryA("mapi32.dll")) {}
  ~MailLibrary() {
    if (module_) FreeLibrary(module_);
  }
  MailLibrary(const MailLibrary&) = delete;
  MailLibrary& operator=(const MailLibrary&) = delete;
  SendMailFunction sendMail() const {
    return module_ ? reinterpret_cast<SendMailFunction>(
                         reinterpret_cast<void (*)()>(GetProcAddress(module_, "MAPISendMail")))
                   : nullptr;
  }

 private:
  HMODULE module_;
};

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file name without its extension.
std::string stemOf(const std::string& path) {
  const std::string name = fileNameOf(path);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// A file of the message and the name its receiver sees.
struct Attachment {
  std::string path;
  std::string name;
};

// The attachments the sender wrote; they stay until the message holds
// its copies, and go on every way out.
using MadeFiles = std::vector<std::unique_ptr<TemporaryFile>>;

// One message with the attachments, addressed by the person in the mail
// client's window.
int sendMessage(std::vector<Attachment>& attachments) {
  MailLibrary library;
  const SendMailFunction sendMail = library.sendMail();
  if (!sendMail) return DDS_ERROR_SEND;
  std::vector<MapiFileDesc> files(attachments.size());
  for (std::size_t i = 0; i < attachments.size(); ++i) {
    files[i].nPosition = static_cast<ULONG>(-1);
    files[i].lpszPathName = attachments[i].path.data();
    files[i].lpszFileName = attachments[i].name.data();
  }
  MapiMessage message{};
  message.nFileCount = static_cast<ULONG>(files.size());
  message.lpFiles = files.data();
  const ULONG result = sendMail(0, 0, &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
  if (result == MAPI_USER_ABORT) return DDS_ERROR_CANCELLED;
  return result == SUCCESS_SUCCESS ? DDS_SUCCESS : DDS_ERROR_SEND;
}

// Writes the pages as a new temporary file of the format, attached under
// `name`, with progress from `from` to `to`.
int attachPages(const std::vector<platform::DibImage>& pages, OutputFormat format, const std::string& name,
                MadeFiles& made, std::vector<Attachment>& attachments, Progress& progress, int from, int to) {
  auto temporary = std::make_unique<TemporaryFile>();
  std::string full;
  if (temporary->create(extensionOf(format)) != 0 || !fullPathOf(temporary->path(), full)) return DDS_ERROR_WRITE;
  std::vector<BYTE> bytes;
  WrittenDocument written;
  if (const int answer = buildDocument(format, pages, full, nullptr, bytes, written, progress, from, to)) return answer;
  if (const int answer = replaceWhole(full, bytes, progress, to)) return answer;
  attachments.push_back({temporary->path(), name});
  made.push_back(std::move(temporary));
  return DDS_SUCCESS;
}

// One in-file's attachments: the file as it lies when it already is of
// its format (nothing recoded), else its pages in that format: one file
// for a type with pages, one picture per page for the others.
int attachInFile(const std::string& file, SendRecord& record, MadeFiles& made, std::vector<Attachment>& attachments,
                 Progress& progress, int from, int to) {
  OutputFormat format;
  if (const int answer = chooseFormatFor(record, file, format)) return answer;
  OutputFormat own;
  if (formatOfFile(file, own) && own == format) {
    const DWORD attributes = GetFileAttributesA(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return DDS_ERROR_BAD_IMAGE;
    if (!progress.report(to)) return DDS_ERROR_CANCELLED;
    attachments.push_back({file, fileNameOf(file)});
    return DDS_SUCCESS;
  }
  std::vector<platform::DibImage> pages;
  if (const int answer = pagesFromFiles({file}, pages)) return answer;
  const std::string stem = stemOf(file);
  if (holdsPages(format))
    return attachPages(pages, format, stem + extensionOf(format), made, attachments, progress, from, to);
  const int count = static_cast<int>(pages.size());
  for (int page = 0; page < count; ++page) {
    // A multi-page file's later pages are told apart by their number.
    const std::string name = (page == 0 ? stem : stem + " (" + std::to_string(page + 1) + ")") + extensionOf(format);
    const int pageFrom = from + (to - from) * page / count, pageTo = from + (to - from) * (page + 1) / count;
    if (const int answer = attachPages({pages[static_cast<std::size_t>(page)]}, format, name, made, attachments,
                                       progress, pageFrom, pageTo))
      return answer;
  }
  return DDS_SUCCESS;
}

}  // namespace

// The pages become one attachment of a new message that the person
// addresses in the mail client's window: the record's out file when it
// names one (it stays), else a temporary file removed once the message is
// made.
int MailSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  OutputFormat format;
  if (const int answer = chooseFormat(record, format)) return answer;
  Progress progress(record);
  TemporaryFile temporary;
  std::string attachment = record.outFile();
  std::string shownName = fileNameOf(attachment);
  if (attachment.empty()) {
    if (temporary.create(extensionOf(format)) != 0) return DDS_ERROR_WRITE;
    attachment = temporary.path();
    shownName = std::string("Scan") + extensionOf(format);
  }
  if (const int answer = writeOutputFile(pages, record, attachment, format, progress)) return answer;
  std::vector<Attachment> attachments{{attachment, shownName}};
  if (const int answer = sendMessage(attachments)) return answer;
  progress.finished();
  return DDS_SUCCESS;
}

// Without an out file each in-file is an attachment of its own under its
// own name (the photos of a mail, each as the person saved it); only a
// type with pages joins several files into one attachment.
int MailSender::deliverInFiles(SendRecord& record) {
  const std::vector<std::string>& files = record.inFiles();
  if (files.empty()) return DDS_ERROR_ARGUMENT;
  if (!record.outFile().empty()) return Sender::deliverInFiles(record);
  OutputFormat joined;
  if (files.size() > 1 && record.GetOutFileType() != SC_FILETYPE_DEFAULT &&
      formatOfType(record.GetOutFileType(), joined) && holdsPages(joined))
    return Sender::deliverInFiles(record);
  Progress progress(record);
  if (!progress.report(0)) return DDS_ERROR_CANCELLED;
  MadeFiles made;
  std::vector<Attachment> attachments;
  try {
    const int count = static_cast<int>(files.size());
    for (int i = 0; i < count; ++i) {
      if (const int answer = attachInFile(files[static_cast<std::size_t>(i)], record, made, attachments, progress,
                                          5 + 90 * i / count, 5 + 90 * (i + 1) / count))
        return answer;
    }
  } catch (const std::bad_alloc&) {
    return DDS_ERROR_NO_MEMORY;
  }
  if (const int answer = sendMessage(attachments)) return answer;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

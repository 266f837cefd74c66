#include "platform/mapi/mapi.h"
#include "platform/modules/modules.h"
#include "scan/director/SafeFiles.h"
#include "scan/director/Senders.h"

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

  MailLibrary library;
  const SendMailFunction sendMail = library.sendMail();
  if (!sendMail) return DDS_ERROR_SEND;
  MapiFileDesc file{};
  file.nPosition = static_cast<ULONG>(-1);
  file.lpszPathName = attachment.data();
  file.lpszFileName = shownName.data();
  MapiMessage message{};
  message.nFileCount = 1;
  message.lpFiles = &file;
  const ULONG result = sendMail(0, 0, &message, MAPI_DIALOG | MAPI_LOGON_UI, 0);
  if (result == MAPI_USER_ABORT) return DDS_ERROR_CANCELLED;
  if (result != SUCCESS_SUCCESS) return DDS_ERROR_SEND;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

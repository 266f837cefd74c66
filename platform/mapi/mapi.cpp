// Simple MAPI over the root's outbox: each message is built as MIME with
// GMime and written whole.
#include "platform/mapi/mapi.h"

#include "platform/base/utf8.h"
#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <fcntl.h>
#include <gmime/gmime.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Both counts are checked before the caller's arrays are walked and before the list of attachments
// is sized from them.
constexpr ULONG kMostFiles = 256;
constexpr ULONG kMostRecipients = 1000;
// This is 1,048,576 bytes. Text beyond it is cut by textOf and the send goes on.
constexpr std::size_t kLongestText = 1 << 20;        // subject, names, addresses
// This is 67,108,864 bytes. A longer note is refused with MAPI_E_TEXT_TOO_LARGE, not cut.
constexpr std::size_t kLongestNote = 64 << 20;       // the message's text
constexpr std::uint64_t kMostAttached = 1ull << 30;  // all attachments together

std::string outboxFolder() { return platform::rootPath() + "/outbox"; }

std::string clientName() {
  const std::string name = platform::rootSetting("mailclient", "Outbox Mail");
  // A setting can be present but blank. The name becomes a registry key in registerMailClient, so
  // it must not be empty.
  return name.empty() ? "Outbox Mail" : name;
}

// The client name "none", in any letter case, turns mail off: logon and sending fail, and nothing
// is registered.
bool noClient() { return platform::equalsIgnoreCase(clientName(), "none"); }

// Bounded: a caller's text without its end is cut, not overrun.
std::string textOf(LPCSTR text, std::size_t longest = kLongestText) {
  return text ? std::string(text, strnlen(text, longest)) : std::string();
}

// ANSI (the root's code page) to UTF-8.
std::string utf8Of(const std::string& ansi) {
  // The conversion call treats a length of zero as an error, so empty text leaves here.
  if (ansi.empty()) return {};
  // The first call measures and the second fills. The length is given explicitly, so no terminator
  // is counted or written. If measuring fails, the bytes go on unconverted.
  const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  if (wide <= 0) return ansi;
  std::vector<WCHAR> units(static_cast<std::size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), units.data(), wide);
  return platform::utf8FromUtf16({units.data(), units.size()});
}

// A header's text: one line, whatever the caller gave.
std::string headerText(LPCSTR text) {
  std::string out = utf8Of(textOf(text));
  // A line break would end the header and turn the rest of the text into another one. Working byte
  // by byte is possible after the conversion, because UTF-8 never uses these values inside a
  // longer character.
  for (char& c : out)
    if (c == '\r' || c == '\n' || c == '\t' || c == '\0') c = ' ';
  return out;
}

// "SMTP:a@b" or "a@b"; empty when it is no plain address.
std::string addressOf(const std::string& given) {
  std::string address = given;
  // Something must follow the prefix. A bare "SMTP:" is kept as it is and then refused for having
  // no @.
  if (address.size() > 5 && platform::equalsIgnoreCase(address.substr(0, 5), "SMTP:")) address = address.substr(5);
  const auto at = address.find('@');
  // One @ is required, with text on both sides: "a@b" passes, while "@b", "a@" and "a@b@c" give an
  // empty answer.
  if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
    return {};
  // The unsigned type matters: bytes above 127 would be negative in a signed char and be taken for
  // control characters.
  for (unsigned char c : address)
    if (c <= 32 || c >= 127 || std::strchr("<>()[],;:\\\"", c)) return {};
  return address;
}

std::string contentTypeOf(const std::string& name) {
  static const struct {
    const char* extension;
    const char* type;
  } kTypes[] = {{".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"}, {".png", "image/png"},   {".bmp", "image/bmp"},
                {".tif", "image/tiff"}, {".tiff", "image/tiff"}, {".gif", "image/gif"},   {".pdf", "application/pdf"},
                {".txt", "text/plain"}, {".rtf", "application/rtf"}};
  // The last dot counts: "scan.old.PNG" gives ".PNG", which matches in any letter case. Names
  // without a dot or with an unlisted extension get the general binary type.
  const auto dot = name.rfind('.');
  if (dot != std::string::npos) {
    for (const auto& each : kTypes)
      if (platform::equalsIgnoreCase(name.substr(dot), each.extension)) return each.type;
  }
  return "application/octet-stream";
}

// Holds a whole file in memory. All of them are read before the message is built, so an unreadable
// file stops the send before the outbox is touched.
struct Attachment {
  std::string name;  // UTF-8, one line
  std::string type;
  std::vector<unsigned char> bytes;
};

// Reads one attachment through the file calls, from the root only.
ULONG readAttachment(const MapiFileDesc& file, Attachment& out, std::uint64_t& total) {
  const std::string path = textOf(file.lpszPathName, MAX_PATH * 4);
  if (path.empty()) return MAPI_E_ATTACHMENT_NOT_FOUND;
  std::string host;
  // Decides whether the path lies inside the root before the file is looked at. A denied path is
  // reported as an open failure, other mapping errors as not found.
  const DWORD mapped = platform::toHostPathInsideRoot(path, host, true);
  if (mapped == ERROR_ACCESS_DENIED) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  if (mapped != ERROR_SUCCESS) return MAPI_E_ATTACHMENT_NOT_FOUND;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return MAPI_E_ATTACHMENT_NOT_FOUND;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return MAPI_E_ATTACHMENT_OPEN_FAILURE;
  LARGE_INTEGER size{};
  ULONG result = SUCCESS_SUCCESS;
  // Subtracting from the limit avoids a sum that could wrap. The total never passes the limit,
  // because only sizes that fitted are added. With 900 MiB already read, 124 MiB remain, so a file
  // of 200 MiB is refused.
  if (!GetFileSizeEx(handle, &size) || static_cast<std::uint64_t>(size.QuadPart) > kMostAttached - total) {
    // The size is asked again to tell the two causes apart: a file too large for the limit, or a
    // size that could not be had.
    result = GetFileSizeEx(handle, &size) ? MAPI_E_INSUFFICIENT_MEMORY : MAPI_E_ATTACHMENT_OPEN_FAILURE;
  } else {
    out.bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < out.bytes.size()) {
      DWORD read = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(out.bytes.size() - done, 1 << 20));
      // A read of zero bytes means the file ended earlier than its size said. The short count then
      // fails the call, so no truncated attachment is sent.
      if (!ReadFile(handle, out.bytes.data() + done, chunk, &read, nullptr) || read == 0) break;
      done += read;
    }
    if (done != out.bytes.size()) result = MAPI_E_ATTACHMENT_OPEN_FAILURE;
    total += out.bytes.size();
  }
  // Failures after the open set the result and do not return, so the handle is closed on those
  // paths too.
  CloseHandle(handle);
  if (result != SUCCESS_SUCCESS) return result;
  std::string name = file.lpszFileName && *file.lpszFileName ? textOf(file.lpszFileName) : path;
  // The receiver sees a name, never a path of this machine.
  const auto slash = name.find_last_of("\\/:");
  // For example, "C:\scans\a.jpg" becomes "a.jpg". A name that ends in a separator becomes empty
  // and is replaced below.
  if (slash != std::string::npos) name = name.substr(slash + 1);
  out.name = headerText(name.c_str());
  if (out.name.empty()) out.name = "attachment";
  // The type follows the name the receiver sees, so a file sent under another name gets the type
  // of that name.
  out.type = contentTypeOf(out.name);
  return SUCCESS_SUCCESS;
}

// Drops one reference when the owner goes out of scope. An object that a parent has also
// referenced lives on with that parent.
template <typename T>
struct Unref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using Ref = std::unique_ptr<T, Unref<T>>;

void initialiseGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// Callers of sessions() must hold this lock: the function hands out the set itself and locks
// nothing.
std::mutex sessionLock;
std::set<LHANDLE>& sessions() {
  static std::set<LHANDLE> open;
  return open;
}
std::atomic<LHANDLE> nextSession{0x5E550};

bool validSession(LHANDLE session) {
  // Session zero stands for a send without a logon and is accepted without looking at the set.
  if (session == 0) return true;
  std::lock_guard guard(sessionLock);
  return sessions().count(session) != 0;
}

// Writes the message into the outbox whole: a temporary file first,
// renamed into place once complete.
ULONG writeToOutbox(GMimeMessage* message, bool dialog) {
  // The result of mkdir is not checked. An existing folder is the usual case, and one that could
  // not be made shows up when the temporary file is created.
  const std::string folder = outboxFolder();
  ::mkdir(folder.c_str(), 0700);
  // The template is filled in place, so it has to be a writable string. The file lies in the
  // outbox folder itself because a rename is atomic only within one file system.
  std::string temporary = folder + "/.partial-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return errno == ENOSPC ? MAPI_E_DISK_FULL : MAPI_E_FAILURE;
  Ref<GMimeStream> stream(g_mime_stream_fs_new(fd));  // owns fd
  const ssize_t written = g_mime_object_write_to_stream(GMIME_OBJECT(message), nullptr, stream.get());
  // The stream's own buffer is flushed before the descriptor is synced, and both come before the
  // reset, which closes the descriptor.
  const bool flushed = g_mime_stream_flush(stream.get()) == 0 && ::fsync(fd) == 0;
  stream.reset();
  if (written < 0 || !flushed) {
    ::unlink(temporary.c_str());
    return MAPI_E_DISK_FULL;
  }
  // Tells apart messages sent within one second by the same process, as in message-1000-42-0.eml
  // and message-1000-42-1.eml.
  static std::atomic<unsigned> counter{0};
  char name[96];
  std::snprintf(name, sizeof name, "message-%lld-%d-%u.eml", static_cast<long long>(::time(nullptr)),
                static_cast<int>(::getpid()), counter++);
  const std::string final = folder + "/" + name;
  if (::rename(temporary.c_str(), final.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return MAPI_E_FAILURE;
  }
  // Written only after the rename, so a line names a finished file. outbox() reads this form back:
  // the file name, a tab, then the word for the dialog.
  std::ofstream(folder + "/outbox.log", std::ios::app) << name << '\t' << (dialog ? "dialog" : "nodialog") << '\n';
  return SUCCESS_SUCCESS;
}

// The refusals all come before writeToOutbox, so a message that is turned down leaves neither a
// file nor a log line. Counts and pointers are checked before the arrays behind them are used.
ULONG sendMail(LHANDLE session, const MapiMessage& message, FLAGS flags) {
  if (noClient()) return MAPI_E_LOGON_FAILURE;
  platform::mapi::registerMailClient();
  if (!validSession(session)) return MAPI_E_INVALID_SESSION;
  if (message.nFileCount > kMostFiles) return MAPI_E_TOO_MANY_FILES;
  if (message.nRecipCount > kMostRecipients) return MAPI_E_TOO_MANY_RECIPIENTS;
  if ((message.nFileCount && !message.lpFiles) || (message.nRecipCount && !message.lpRecips))
    return MAPI_E_INVALID_MESSAGE;
  const bool dialog = flags & MAPI_DIALOG;
  // Without a dialog no recipient could still be added, so an empty list is refused. With one, the
  // message is stored without recipients.
  if (!dialog && message.nRecipCount == 0) return MAPI_E_INVALID_RECIPS;

  struct Recipient {
    ULONG kind;
    std::string name;
    std::string address;
  };
  std::vector<Recipient> recipients;
  for (ULONG i = 0; i < message.nRecipCount; ++i) {
    const MapiRecipDesc& each = message.lpRecips[i];
    // The classes TO, CC and BCC are 1, 2 and 3, so this range also refuses the originator class,
    // which is 0.
    if (each.ulRecipClass < MAPI_TO || each.ulRecipClass > MAPI_BCC) return MAPI_E_BAD_RECIPTYPE;
    std::string address = addressOf(textOf(each.lpszAddress));
    // The name is tried as the address only when the address pointer is null. An address that is
    // given but empty is refused as unknown.
    const bool nameIsAddress = !each.lpszAddress;
    if (nameIsAddress) address = addressOf(textOf(each.lpszName));
    if (address.empty()) return MAPI_E_UNKNOWN_RECIPIENT;
    recipients.push_back({each.ulRecipClass, nameIsAddress ? std::string() : headerText(each.lpszName), address});
  }
  // Looks one byte past the limit, so that a note of just the permitted length can be told from a
  // longer one.
  if (message.lpszNoteText && strnlen(message.lpszNoteText, kLongestNote + 1) > kLongestNote)
    return MAPI_E_TEXT_TOO_LARGE;
  std::vector<Attachment> attachments(message.nFileCount);
  std::uint64_t total = 0;
  for (ULONG i = 0; i < message.nFileCount; ++i) {
    // The total is carried from file to file, so the limit holds for all of them together. The
    // first failure ends the send.
    if (ULONG error = readAttachment(message.lpFiles[i], attachments[i], total)) return error;
  }
  if ((dialog || (flags & MAPI_LOGON_UI)) &&
      platform::equalsIgnoreCase(platform::rootSetting("mailanswer"), "abort"))
    return MAPI_USER_ABORT;

  initialiseGMime();
  Ref<GMimeMessage> mime(g_mime_message_new(TRUE));
  const MapiRecipDesc* originator = message.lpOriginator;
  // The sender is the originator's address if it is a plain one, then the configured address, then
  // a fixed one. A malformed candidate comes back empty from addressOf and so gives way to the
  // next.
  std::string from = originator ? addressOf(textOf(originator->lpszAddress)) : std::string();
  if (from.empty()) from = addressOf(platform::rootSetting("mailaddress", "user@example.com"));
  if (from.empty()) from = "user@example.com";
  const std::string fromName =
      originator && originator->lpszName ? headerText(originator->lpszName) : platform::rootSetting("username", "User");
  g_mime_message_add_mailbox(mime.get(), GMIME_ADDRESS_TYPE_FROM, fromName.c_str(), from.c_str());
  for (const Recipient& each : recipients) {
    const GMimeAddressType type = each.kind == MAPI_TO   ? GMIME_ADDRESS_TYPE_TO
                                  : each.kind == MAPI_CC ? GMIME_ADDRESS_TYPE_CC
                                                         : GMIME_ADDRESS_TYPE_BCC;
    g_mime_message_add_mailbox(mime.get(), type, each.name.empty() ? nullptr : each.name.c_str(),
                               each.address.c_str());
  }
  g_mime_message_set_subject(mime.get(), headerText(message.lpszSubject).c_str(), "utf-8");
  GDateTime* now = g_date_time_new_now_local();
  g_mime_message_set_date(mime.get(), now);
  g_date_time_unref(now);
  // The message keeps its own copy of the id, so this one is freed here.
  char* id = g_mime_utils_generate_message_id("example.com");
  g_mime_message_set_message_id(mime.get(), id);
  g_free(id);

  Ref<GMimeTextPart> text(g_mime_text_part_new_with_subtype("plain"));
  g_mime_text_part_set_text(text.get(), utf8Of(textOf(message.lpszNoteText, kLongestNote)).c_str());
  // A lone text part is the whole body. With attachments it goes first into a mixed multipart, and
  // the files follow in the caller's order. Parents take their own references, so the local ones
  // may be dropped.
  if (attachments.empty()) {
    g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(text.get()));
  } else {
    Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(text.get()));
    for (const Attachment& each : attachments) {
      // Splits "image/jpeg" into "image" and "jpeg". contentTypeOf gives a slash in all its
      // answers, so the position is valid.
      const auto slash = each.type.find('/');
      Ref<GMimePart> part(
          g_mime_part_new_with_type(each.type.substr(0, slash).c_str(), each.type.substr(slash + 1).c_str()));
      g_mime_part_set_filename(part.get(), each.name.c_str());
      Ref<GMimeStream> bytes(g_mime_stream_mem_new_with_buffer(reinterpret_cast<const char*>(each.bytes.data()),
                                                               each.bytes.size()));
      Ref<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(bytes.get(), GMIME_CONTENT_ENCODING_DEFAULT));
      g_mime_part_set_content(part.get(), content.get());
      // The content was wrapped as raw bytes; this encoding is applied when the message is written
      // out.
      g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
      g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
    }
    g_mime_message_set_mime_part(mime.get(), GMIME_OBJECT(mixed.get()));
  }
  return writeToOutbox(mime.get(), dialog);
}

void setString(HKEY key, const char* name, const std::string& value) {
  // The length of a REG_SZ value includes its terminator, hence the added one.
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
}

}  // namespace

extern "C" {

BOOL DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) platform::mapi::registerMailClient();
  return TRUE;
}

ULONG MAPISendMail(LHANDLE session, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG) {
  if (!message) return MAPI_E_INVALID_MESSAGE;
  return sendMail(session, *message, flags);
}

ULONG MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS flags, ULONG, LPLHANDLE session) {
  if (!session) return MAPI_E_FAILURE;
  if (noClient()) return MAPI_E_LOGON_FAILURE;
  if ((flags & MAPI_LOGON_UI) && platform::equalsIgnoreCase(platform::rootSetting("mailanswer"), "abort"))
    return MAPI_USER_ABORT;
  std::lock_guard guard(sessionLock);
  *session = nextSession++;
  sessions().insert(*session);
  return SUCCESS_SUCCESS;
}

ULONG MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG) {
  std::lock_guard guard(sessionLock);
  // The erase answers how many entries went away, so a second logoff with the same session is
  // reported as invalid.
  return sessions().erase(session) ? SUCCESS_SUCCESS : MAPI_E_INVALID_SESSION;
}

// The calls here hand out no buffers, so there is nothing to free.
ULONG MAPIFreeBuffer(LPVOID) { return SUCCESS_SUCCESS; }

}  // extern "C"

namespace platform::mapi {

// Runs at load and again with each send. Existing keys are opened, not replaced, so repeating it
// is possible at any time.
void registerMailClient() {
  if (noClient()) return;
  const std::string name = clientName();
  HKEY mail = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &mail,
                      nullptr) != ERROR_SUCCESS)
    return;
  // A client the machine already names stays the default.
  char current[MAX_PATH] = {};
  DWORD size = sizeof current;
  DWORD type = 0;
  // A null value name means the key's default value. One that is there but empty counts as not
  // set.
  if (RegQueryValueExA(mail, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(current), &size) != ERROR_SUCCESS ||
      !current[0])
    setString(mail, nullptr, name);
  HKEY client = nullptr;
  if (RegCreateKeyExA(mail, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &client, nullptr) == ERROR_SUCCESS) {
    setString(client, nullptr, name);
    setString(client, "DLLPath", "C:\\WINDOWS\\system32\\mapi32.dll");
    RegCloseKey(client);
  }
  RegCloseKey(mail);
  HKEY messaging = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows Messaging Subsystem", 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &messaging, nullptr) == ERROR_SUCCESS) {
    // Programs read this value to find out whether Simple MAPI is available.
    setString(messaging, "MAPI", "1");
    RegCloseKey(messaging);
  }
}

std::vector<SentMessage> outbox() {
  std::vector<SentMessage> messages;
  // If there is no log yet, the stream yields no lines and the list comes back empty.
  std::ifstream log(outboxFolder() + "/outbox.log");
  std::string line;
  while (std::getline(log, line)) {
    const auto tab = line.find('\t');
    // A line without a tab does not have the form that writeToOutbox logs, so it is passed over.
    if (tab == std::string::npos) continue;
    messages.push_back({outboxFolder() + "/" + line.substr(0, tab), line.substr(tab + 1) == "dialog"});
  }
  return messages;
}

}  // namespace platform::mapi

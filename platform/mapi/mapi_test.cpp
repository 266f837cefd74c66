/*
 * Sends messages through the MAPI entry points and checks what lands in the outbox folder. A
 * typical test puts files under the root through their Windows paths, builds a message from small
 * helper structs, sends it, then takes the host path from outbox() and parses that file with
 * GMime, an independent reader. The raw bytes are kept beside the parsed fields, because some
 * checks concern how lines are laid out in the file. Refused sends are checked by their code and
 * by an unchanged outbox. The exact message counts hold only when a test starts with an empty
 * outbox and default root settings.
 */
#include "platform/mapi/mapi.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <gmime/gmime.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// An ASSERT macro needs a void function, so a failed translation is only recorded here and the
// caller goes on with whatever path holds.
std::string hostOf(const std::string& windows) {
  std::string path;
  EXPECT_EQ(platform::toHostPath(windows, path), ERROR_SUCCESS);
  return path;
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// later send reads them. The folder must exist already, since ofstream creates none.
void putFile(const std::string& windows, const std::string& bytes) {
  std::ofstream(hostOf(windows), std::ios::binary) << bytes;
}

// A message of the outbox read back with GMime.
struct ReadBack {
  std::string subject;
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::string text;
  // Keyed by name, so two attachments with the same name would count as one.
  std::map<std::string, std::string> attachments;  // name -> bytes
  std::string raw;
};

// A null list gives an empty result. Address groups are skipped; only single mailboxes are listed.
std::vector<std::string> addressesOf(InternetAddressList* list) {
  std::vector<std::string> out;
  for (int i = 0; list && i < internet_address_list_length(list); ++i) {
    InternetAddress* address = internet_address_list_get_address(list, i);
    if (INTERNET_ADDRESS_IS_MAILBOX(address)) {
      const char* name = internet_address_get_name(address);
      out.push_back(std::string(name ? name : "") + " <" +
                    internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(address)) + ">");
    }
  }
  return out;
}

// Writing the wrapper to a stream undoes the transfer encoding, so the result can be compared with
// the original file. The stream owns the byte array, so the copy is made before the unref; the
// explicit length keeps NUL bytes.
std::string bytesOf(GMimeDataWrapper* content) {
  GMimeStream* out = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(content, out);
  GByteArray* array = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out));
  std::string bytes(reinterpret_cast<const char*>(array->data), array->len);
  g_object_unref(out);
  return bytes;
}

// Calling g_mime_init again for a further message is harmless. If parsing fails, the test is
// marked failed and the result carries only the raw bytes.
ReadBack readBack(const std::string& hostPath) {
  g_mime_init();
  ReadBack back;
  std::ifstream in(hostPath, std::ios::binary);
  back.raw.assign(std::istreambuf_iterator<char>(in), {});
  GMimeStream* stream = g_mime_stream_mem_new_with_buffer(back.raw.data(), back.raw.size());
  GMimeParser* parser = g_mime_parser_new_with_stream(stream);
  GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
  EXPECT_NE(message, nullptr);
  if (message) {
    const char* subject = g_mime_message_get_subject(message);
    back.subject = subject ? subject : "";
    back.to = addressesOf(g_mime_message_get_to(message));
    back.cc = addressesOf(g_mime_message_get_cc(message));
    back.bcc = addressesOf(g_mime_message_get_bcc(message));
    GMimeObject* body = g_mime_message_get_mime_part(message);
    std::vector<GMimeObject*> parts;
    // One level of multipart is unfolded; a body that is a single part is handled as a list of
    // one.
    if (GMIME_IS_MULTIPART(body)) {
      for (int i = 0; i < g_mime_multipart_get_count(GMIME_MULTIPART(body)); ++i)
        parts.push_back(g_mime_multipart_get_part(GMIME_MULTIPART(body), i));
    } else {
      parts.push_back(body);
    }
    for (GMimeObject* part : parts) {
      // A text file sent as an attachment is a text part as well, so the missing file name is what
      // marks the message's own text.
      if (GMIME_IS_TEXT_PART(part) && !g_mime_part_get_filename(GMIME_PART(part))) {
        // GMime returns a newly allocated string here, which has to be freed after the copy.
        char* text = g_mime_text_part_get_text(GMIME_TEXT_PART(part));
        back.text = text ? text : "";
        g_free(text);
        // The writer ends a body with a line end.
        while (!back.text.empty() && (back.text.back() == '\n' || back.text.back() == '\r')) back.text.pop_back();
      } else if (GMIME_IS_PART(part)) {
        back.attachments[g_mime_part_get_filename(GMIME_PART(part))] =
            bytesOf(g_mime_part_get_content(GMIME_PART(part)));
      }
    }
    // The addresses, parts and contents are borrowed from the message, so they are copied into the
    // result before this releases it.
    g_object_unref(message);
  }
  g_object_unref(parser);
  g_object_unref(stream);
  return back;
}

// The struct keeps the pointers as given, so the strings must outlive the send; the literals used
// here do.
MapiRecipDesc recipient(ULONG kind, const char* name, const char* address) {
  return {0, kind, const_cast<LPSTR>(name), const_cast<LPSTR>(address), 0, nullptr};
}

MapiFileDesc attachment(const char* path, const char* name = nullptr) {
  return {0, 0, 0xFFFFFFFFu, const_cast<LPSTR>(path), const_cast<LPSTR>(name), nullptr};
}

// The message points into both vectors, so they must stay alive and must not grow until the last
// send that uses it. Empty vectors give counts of 0, and the remaining fields are zero.
MapiMessage messageOf(const char* subject, const char* text, std::vector<MapiRecipDesc>& to,
                      std::vector<MapiFileDesc>& files) {
  MapiMessage message{};
  message.lpszSubject = const_cast<LPSTR>(subject);
  message.lpszNoteText = const_cast<LPSTR>(text);
  message.nRecipCount = static_cast<ULONG>(to.size());
  message.lpRecips = to.data();
  message.nFileCount = static_cast<ULONG>(files.size());
  message.lpFiles = files.data();
  return message;
}

// The files of the outbox folder, temporary ones too.
std::size_t filesInOutbox() {
  // Looks at the folder itself instead of asking outbox(), so that leftovers show up too. A
  // missing folder counts as empty; directory_iterator would throw on it.
  const std::string folder = platform::rootPath() + "/outbox";
  std::size_t count = 0;
  if (!std::filesystem::exists(folder)) return 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() != ".log") ++count;
  return count;
}

TEST(MapiTest, AMessageWithTwoAttachmentsIsParsedBackWhole) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  // Multiplying by 7 and cutting to a byte runs through all 256 values (index 36 gives 252, index
  // 37 gives 3), so NULs and line-end bytes must survive the encoding too.
  std::string picture(5000, '\0');
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
  putFile("C:\\Scans\\page1.jpg", picture);
  putFile("C:\\Scans\\notes.txt", "first line\nsecond line\n");
  // Covers three ways to give an address: with the "SMTP:" prefix, which must be gone afterwards,
  // in the name field alone, and plain.
  std::vector<MapiRecipDesc> to = {recipient(MAPI_TO, "Ann Lee", "SMTP:ann@example.com"),
                                   recipient(MAPI_CC, "bob@example.com", nullptr),
                                   recipient(MAPI_BCC, "Cy", "cy@example.com")};
  std::vector<MapiFileDesc> files = {attachment("C:\\Scans\\page1.jpg"),
                                     attachment("C:\\Scans\\notes.txt", "Scan notes.txt")};
  // Texts come in the ANSI code page (1252 here).
  MapiMessage message = messageOf("Scanned pages \xE9t\xE9", "Here are the pages.", to, files);
  ASSERT_EQ(MAPISendMail(0, 0, &message, 0, 0), SUCCESS_SUCCESS);

  const auto sent = platform::mapi::outbox();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].dialog);
  const ReadBack back = readBack(sent[0].hostPath);
  // The single ANSI byte 0xE9 has to come back as the UTF-8 form of the same letter.
  EXPECT_EQ(back.subject, "Scanned pages \u00E9t\u00E9");
  EXPECT_EQ(back.to, std::vector<std::string>{"Ann Lee <ann@example.com>"});
  EXPECT_EQ(back.cc, std::vector<std::string>{" <bob@example.com>"});
  EXPECT_EQ(back.bcc, std::vector<std::string>{"Cy <cy@example.com>"});
  EXPECT_EQ(back.text, "Here are the pages.");
  ASSERT_EQ(back.attachments.size(), 2u);
  EXPECT_EQ(back.attachments.at("page1.jpg"), picture);
  EXPECT_EQ(back.attachments.at("Scan notes.txt"), "first line\nsecond line\n");
  // The picture's bytes do not start like a JPEG, so this type has to come from the file name.
  EXPECT_NE(back.raw.find("Content-Type: image/jpeg"), std::string::npos);
  // Nothing but the message is left in the outbox.
  EXPECT_EQ(filesInOutbox(), 1u);
}

TEST(MapiTest, AFailingAttachmentSendsNothing) {
  ASSERT_TRUE(CreateDirectoryA("C:\\Scans", nullptr));
  putFile("C:\\Scans\\page1.jpg", "jpeg");
  // mkdtemp replaces the six X's in the string itself, so outside then names the new folder.
  std::string outside = std::filesystem::temp_directory_path().string() + "/pnqt-mapi-XXXXXX";
  ASSERT_NE(::mkdtemp(outside.data()), nullptr);
  std::ofstream(outside + "/secret.txt") << "secret";
  // The link lies inside the root but its target does not, which must give an open failure, not
  // "not found".
  ASSERT_EQ(::symlink((outside + "/secret.txt").c_str(), hostOf("C:\\Scans\\link.txt").c_str()), 0);
  const struct {
    const char* path;
    ULONG result;
  } cases[] = {
      {"C:\\Scans\\missing.jpg", MAPI_E_ATTACHMENT_NOT_FOUND},
      {"C:\\Nowhere\\page.jpg", MAPI_E_ATTACHMENT_NOT_FOUND},
      {"C:\\..\\..\\etc\\passwd", MAPI_E_ATTACHMENT_NOT_FOUND},
      {"/etc/passwd", MAPI_E_ATTACHMENT_NOT_FOUND},
      {nullptr, MAPI_E_ATTACHMENT_NOT_FOUND},
      {"C:\\Scans", MAPI_E_ATTACHMENT_OPEN_FAILURE},
      {"C:\\Scans\\link.txt", MAPI_E_ATTACHMENT_OPEN_FAILURE},
  };
  for (const auto& each : cases) {
    std::vector<MapiRecipDesc> to = {recipient(MAPI_TO, "Ann", "ann@example.com")};
    // The good attachment comes first, so the failure arrives after one file was acceptable; even
    // then nothing may be left in the outbox.
    std::vector<MapiFileDesc> files = {attachment("C:\\Scans\\page1.jpg"), attachment(each.path)};
    MapiMessage message = messageOf("Pages", "text", to, files);
    EXPECT_EQ(MAPISendMail(0, 0, &message, 0, 0), each.result) << (each.path ? each.path : "null");
  }
  EXPECT_TRUE(platform::mapi::outbox().empty());
  EXPECT_EQ(filesInOutbox(), 0u);
  std::filesystem::remove_all(outside);
}

TEST(MapiTest, ALineBreakInAHeaderTextAddsNoHeader) {
  std::vector<MapiRecipDesc> to = {recipient(MAPI_TO, "Ann\r\nX-Injected: name", "ann@example.com")};
  putFile("C:\\page.jpg", "jpeg");
  // The name the receiver sees: no folders of this machine, one line.
  std::vector<MapiFileDesc> files = {attachment("C:\\page.jpg", "C:\\Temp\\..\\page\r\nX-Part: 1.jpg")};
  MapiMessage message = messageOf("Pages\r\nBcc: evil@example.com\r\n\r\nbody", "text", to, files);
  ASSERT_EQ(MAPISendMail(0, 0, &message, 0, 0), SUCCESS_SUCCESS);
  const auto sent = platform::mapi::outbox();
  ASSERT_EQ(sent.size(), 1u);
  const ReadBack back = readBack(sent[0].hostPath);
  EXPECT_TRUE(back.bcc.empty());
  EXPECT_EQ(back.to.size(), 1u);
  // The leading line feed limits the search to the start of a line; the same words may well appear
  // inside the subject.
  EXPECT_EQ(back.raw.find("\nBcc:"), std::string::npos);
  EXPECT_EQ(back.raw.find("\nX-Injected:"), std::string::npos);
  EXPECT_EQ(back.raw.find("\nX-Part:"), std::string::npos);
  ASSERT_EQ(back.attachments.size(), 1u);
  // A colon ends a drive or folder part too.
  EXPECT_EQ(back.attachments.begin()->first, " 1.jpg");
  EXPECT_EQ(back.attachments.begin()->second, "jpeg");
  EXPECT_EQ(back.raw.find("evil@example.com\r\n"), std::string::npos);
  EXPECT_EQ(back.text, "text");
  // The text after the line break is kept as part of the subject, not cut off.
  EXPECT_NE(back.subject.find("Bcc: evil@example.com"), std::string::npos);
  // An address that is no plain address is refused, not written.
  std::vector<MapiRecipDesc> bad = {recipient(MAPI_TO, "Ann", "ann@example.com>\r\nBcc: evil@example.com")};
  std::vector<MapiFileDesc> noFiles;
  MapiMessage refused = messageOf("Pages", "text", bad, noFiles);
  EXPECT_EQ(MAPISendMail(0, 0, &refused, 0, 0), MAPI_E_UNKNOWN_RECIPIENT);
  EXPECT_EQ(platform::mapi::outbox().size(), 1u);
}

TEST(MapiTest, BadRequestsAreRefusedWithTheirCodes) {
  std::vector<MapiFileDesc> files;
  std::vector<MapiRecipDesc> none;
  MapiMessage empty = messageOf("s", "t", none, files);
  EXPECT_EQ(MAPISendMail(0, 0, &empty, 0, 0), MAPI_E_INVALID_RECIPS);
  EXPECT_EQ(MAPISendMail(0, 0, nullptr, 0, 0), MAPI_E_INVALID_MESSAGE);
  // The address is valid, so the class is the only reason to refuse.
  std::vector<MapiRecipDesc> origin = {recipient(MAPI_ORIG, "Me", "me@example.com")};
  MapiMessage wrongKind = messageOf("s", "t", origin, files);
  EXPECT_EQ(MAPISendMail(0, 0, &wrongKind, 0, 0), MAPI_E_BAD_RECIPTYPE);
  std::vector<MapiRecipDesc> nameOnly = {recipient(MAPI_TO, "Ann Lee", nullptr)};
  MapiMessage unresolved = messageOf("s", "t", nameOnly, files);
  EXPECT_EQ(MAPISendMail(0, 0, &unresolved, 0, 0), MAPI_E_UNKNOWN_RECIPIENT);
  // MAPI_DIALOG permits a message without recipients, which leaves the unknown session as the only
  // fault.
  EXPECT_EQ(MAPISendMail(0x1234, 0, &empty, MAPI_DIALOG, 0), MAPI_E_INVALID_SESSION);
  EXPECT_TRUE(platform::mapi::outbox().empty());
}

TEST(MapiTest, TheDialogIsRecordedAndThePersonMayAbort) {
  std::vector<MapiFileDesc> files;
  std::vector<MapiRecipDesc> none;
  MapiMessage message = messageOf("For someone", "t", none, files);
  LHANDLE session = 0;
  ASSERT_EQ(MAPILogon(0, nullptr, nullptr, 0, 0, &session), SUCCESS_SUCCESS);
  ASSERT_EQ(MAPISendMail(session, 0, &message, MAPI_DIALOG, 0), SUCCESS_SUCCESS);
  ASSERT_EQ(MAPILogoff(session, 0, 0, 0), SUCCESS_SUCCESS);
  // The first logoff ended the session, so its handle is no longer accepted.
  EXPECT_EQ(MAPILogoff(session, 0, 0, 0), MAPI_E_INVALID_SESSION);
  auto sent = platform::mapi::outbox();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].dialog);
  EXPECT_TRUE(readBack(sent[0].hostPath).to.empty());

  // The setting stays in force for the direct send below, which must succeed all the same.
  platform::setRootSetting("mailanswer", "abort");
  EXPECT_EQ(MAPISendMail(0, 0, &message, MAPI_DIALOG, 0), MAPI_USER_ABORT);
  std::vector<MapiRecipDesc> to = {recipient(MAPI_TO, "Ann", "ann@example.com")};
  MapiMessage direct = messageOf("Direct", "t", to, files);
  // Without a window the person has no say.
  EXPECT_EQ(MAPISendMail(0, 0, &direct, 0, 0), SUCCESS_SUCCESS);
  sent = platform::mapi::outbox();
  // The aborted send left no entry, and as the list runs oldest first, the direct message is at
  // index 1.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_FALSE(sent[1].dialog);
}

std::string defaultValue(const char* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return "<none>";
  char value[MAX_PATH] = {};
  DWORD size = sizeof value;
  const LONG result = RegQueryValueExA(opened, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(opened);
  return result == ERROR_SUCCESS ? value : "<none>";
}

TEST(MapiTest, TheLibraryIsFoundByNameAndNamesTheMailClient) {
  HMODULE library = LoadLibraryA("mapi32.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(library, "MAPISendMail")), reinterpret_cast<void*>(&MAPISendMail));
  // Called directly, so the keys are written to the current root whether or not the load above did
  // so.
  platform::mapi::registerMailClient();
  EXPECT_EQ(defaultValue("SOFTWARE\\Clients\\Mail"), "Outbox Mail");
  EXPECT_EQ(defaultValue("SOFTWARE\\Clients\\Mail\\Outbox Mail"), "Outbox Mail");
  FreeLibrary(library);
}

TEST(MapiTest, AMachineWithoutAMailClientSendsNothing) {
  // Must be set before the registration, which would otherwise write the default client's name.
  platform::setRootSetting("mailclient", "none");
  platform::mapi::registerMailClient();
  EXPECT_EQ(defaultValue("SOFTWARE\\Clients\\Mail"), "<none>");
  std::vector<MapiFileDesc> files;
  std::vector<MapiRecipDesc> to = {recipient(MAPI_TO, "Ann", "ann@example.com")};
  MapiMessage message = messageOf("s", "t", to, files);
  EXPECT_EQ(MAPISendMail(0, 0, &message, 0, 0), MAPI_E_LOGON_FAILURE);
  EXPECT_EQ(filesInOutbox(), 0u);
}

}  // namespace

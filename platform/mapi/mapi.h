// Simple MAPI, the library "mapi32" that programs load by name to send
// mail through the user's mail client. The client here is the root's
// outbox: MAPISendMail writes the message as a real MIME message (the
// recipients, the subject, the text and the named attachments) into
// "<root>/outbox", where nothing sends it further and tests read it back.
//
// Loading the library registers the mail client, as its installation
// does: HKEY_LOCAL_MACHINE "SOFTWARE\Clients\Mail" names it (the root's
// setting "mailclient", default "Outbox Mail"; "none" is a machine
// without one: nothing is registered and every call fails with
// MAPI_E_LOGON_FAILURE), its key holds "DLLPath", and
// "SOFTWARE\Microsoft\Windows Messaging Subsystem" holds "MAPI" = "1".
//
// Safe forms: attachments are files of the root only (a path that leaves
// it, also through a link, cannot be opened); header texts (subject,
// names) are encoded as MIME words and a line break in them becomes a
// blank, so no text adds a header; a message is written to a temporary
// file and renamed into the outbox whole, or not at all.
#pragma once

#include "platform/base/base.h"

#include <string>
#include <vector>

using LHANDLE = ULONG_PTR;
using LPLHANDLE = LHANDLE*;
using FLAGS = ULONG;

struct MapiRecipDesc {
  ULONG ulReserved;
  ULONG ulRecipClass;  // MAPI_ORIG, MAPI_TO, MAPI_CC, MAPI_BCC
  LPSTR lpszName;
  LPSTR lpszAddress;   // "SMTP:someone@example.com" or the address alone
  ULONG ulEIDSize;
  LPVOID lpEntryID;
};
using lpMapiRecipDesc = MapiRecipDesc*;

struct MapiFileDesc {
  ULONG ulReserved;
  ULONG flFlags;
  ULONG nPosition;
  LPSTR lpszPathName;  // the file (a Windows path)
  LPSTR lpszFileName;  // the name the receiver sees; null: the file's own
  LPVOID lpFileType;
};
using lpMapiFileDesc = MapiFileDesc*;

struct MapiMessage {
  ULONG ulReserved;
  LPSTR lpszSubject;
  LPSTR lpszNoteText;
  LPSTR lpszMessageType;
  LPSTR lpszDateReceived;
  LPSTR lpszConversationID;
  FLAGS flFlags;
  lpMapiRecipDesc lpOriginator;
  ULONG nRecipCount;
  lpMapiRecipDesc lpRecips;
  ULONG nFileCount;
  lpMapiFileDesc lpFiles;
};
using lpMapiMessage = MapiMessage*;

inline constexpr ULONG SUCCESS_SUCCESS = 0;
inline constexpr ULONG MAPI_USER_ABORT = 1;
inline constexpr ULONG MAPI_E_FAILURE = 2;
inline constexpr ULONG MAPI_E_LOGON_FAILURE = 3;
inline constexpr ULONG MAPI_E_DISK_FULL = 4;
inline constexpr ULONG MAPI_E_INSUFFICIENT_MEMORY = 5;
inline constexpr ULONG MAPI_E_ACCESS_DENIED = 6;
inline constexpr ULONG MAPI_E_TOO_MANY_SESSIONS = 8;
inline constexpr ULONG MAPI_E_TOO_MANY_FILES = 9;
inline constexpr ULONG MAPI_E_TOO_MANY_RECIPIENTS = 10;
inline constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
inline constexpr ULONG MAPI_E_ATTACHMENT_WRITE_FAILURE = 13;
inline constexpr ULONG MAPI_E_UNKNOWN_RECIPIENT = 14;
inline constexpr ULONG MAPI_E_BAD_RECIPTYPE = 15;
inline constexpr ULONG MAPI_E_INVALID_MESSAGE = 17;
inline constexpr ULONG MAPI_E_TEXT_TOO_LARGE = 18;
inline constexpr ULONG MAPI_E_INVALID_SESSION = 19;
inline constexpr ULONG MAPI_E_INVALID_RECIPS = 25;
inline constexpr ULONG MAPI_E_NOT_SUPPORTED = 26;

inline constexpr ULONG MAPI_ORIG = 0;
inline constexpr ULONG MAPI_TO = 1;
inline constexpr ULONG MAPI_CC = 2;
inline constexpr ULONG MAPI_BCC = 3;

inline constexpr FLAGS MAPI_LOGON_UI = 0x00000001;
inline constexpr FLAGS MAPI_NEW_SESSION = 0x00000002;
inline constexpr FLAGS MAPI_DIALOG = 0x00000008;

extern "C" {

// Sends one message (see above). The session is 0 or one of MAPILogon's
// (else MAPI_E_INVALID_SESSION). Without MAPI_DIALOG at least one
// recipient is needed (MAPI_E_INVALID_RECIPS); with it the message may
// have none, the person adding them in the client's window. A recipient
// needs an address (its address, else its name when that is one):
// MAPI_E_UNKNOWN_RECIPIENT; a class other than To, Cc or Bcc:
// MAPI_E_BAD_RECIPTYPE. An attachment that is missing, or whose path is
// bad: MAPI_E_ATTACHMENT_NOT_FOUND; one that cannot be read or leads out
// of the root: MAPI_E_ATTACHMENT_OPEN_FAILURE. More than 256 attachments:
// MAPI_E_TOO_MANY_FILES; more than 1,000 recipients:
// MAPI_E_TOO_MANY_RECIPIENTS. When the person would be shown something
// (MAPI_DIALOG or MAPI_LOGON_UI) and the root's setting "mailanswer" is
// "abort", MAPI_USER_ABORT. On any failure nothing is written.
// Texts are in the ANSI code page.
ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message, FLAGS flags, ULONG reserved);

// A session of the outbox (no password asked).
ULONG MAPILogon(ULONG_PTR uiParam, LPSTR profileName, LPSTR password, FLAGS flags, ULONG reserved,
                LPLHANDLE session);
ULONG MAPILogoff(LHANDLE session, ULONG_PTR uiParam, FLAGS flags, ULONG reserved);
// Nothing here hands out buffers: SUCCESS_SUCCESS.
ULONG MAPIFreeBuffer(LPVOID buffer);

}  // extern "C"

namespace platform::mapi {

// One message of the outbox, oldest first: the host path of its file and
// whether the sender asked for the client's window (MAPI_DIALOG).
struct SentMessage {
  std::string hostPath;
  bool dialog = false;
};
std::vector<SentMessage> outbox();

// Writes the mail client's keys (what loading the library does).
void registerMailClient();

}  // namespace platform::mapi

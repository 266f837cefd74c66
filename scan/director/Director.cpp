#include "scan/director/Director.h"

#include "platform/registry/registry.h"
#include "scan/director/Pages.h"
#include "scan/director/SendRecord.h"
#include "scan/director/Senders.h"

#include <string>
#include <vector>

namespace scan {

int Director::SendImage(HGLOBAL dib, CSendInfo* info) {
  if (!info) return DDS_ERROR_ARGUMENT;
  auto& record = *static_cast<SendRecord*>(info);
  std::unique_ptr<Sender> sender = makeSender(record.GetSendDestination());
  if (!sender) return DDS_ERROR_ARGUMENT;
  if (!dib) return sender->deliverInFiles(record);
  std::vector<platform::DibImage> pages;
  if (const int read = pagesFromBlocks(&dib, 1, pages)) return read;
  return sender->deliver(pages, record);
}

// The mail key names the mail client; the client's own key must be there.
BOOL Director::CanEmail() {
  HKEY mail = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Clients\\Mail", 0, KEY_READ, &mail) != ERROR_SUCCESS) return FALSE;
  char client[MAX_PATH] = {};
  DWORD size = sizeof client - 1;
  DWORD type = 0;
  const LONG read = RegQueryValueExA(mail, nullptr, nullptr, &type, reinterpret_cast<LPBYTE>(client), &size);
  BOOL answer = FALSE;
  if (read == ERROR_SUCCESS && type == REG_SZ && client[0] != '\0') {
    HKEY clientKey = nullptr;
    if (RegOpenKeyExA(mail, client, 0, KEY_READ, &clientKey) == ERROR_SUCCESS) {
      RegCloseKey(clientKey);
      answer = TRUE;
    }
  }
  RegCloseKey(mail);
  return answer;
}

}  // namespace scan

// The exports of pnqtDDS.
#include "scan/director/DataDirector.h"
#include "scan/director/Director.h"
#include "scan/director/SendRecord.h"
#include "scan/director/Senders.h"

#include <new>

extern "C" {

CDataDirector* CreateDDSInstance() { return new (std::nothrow) scan::Director(); }

void DestroyDDSInstance(CDataDirector* director) { delete static_cast<scan::Director*>(director); }

CSender* CreateSenderObject(int destination) {
  try {
    return scan::makeSender(destination).release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void DestroySenderObject(CSender* sender) { delete static_cast<scan::Sender*>(sender); }

CSendInfo* CreateSendInfoInstance() { return new (std::nothrow) scan::SendRecord(); }

void DestroySendInfoInstance(CSendInfo* info) { delete static_cast<scan::SendRecord*>(info); }

}  // extern "C"

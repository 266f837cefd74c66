#include "platform/user/user.h"
#include "scan/director/PackedDib.h"
#include "scan/director/Senders.h"

namespace scan {

// One page, as CF_DIB.
int ClipboardSender::deliver(const std::vector<platform::DibImage>& pages, SendRecord& record) {
  if (pages.size() != 1) return DDS_ERROR_FILE_TYPE;
  Progress progress(record);
  if (!progress.report(0)) return DDS_ERROR_CANCELLED;
  HGLOBAL block = makePackedDib(pages[0]);
  if (!block) return DDS_ERROR_NO_MEMORY;
  if (!OpenClipboard(nullptr)) {
    GlobalFree(block);
    return DDS_ERROR_SEND;
  }
  EmptyClipboard();
  // The clipboard owns the block once it took it.
  const bool taken = SetClipboardData(CF_DIB, block) != nullptr;
  if (!taken) GlobalFree(block);
  CloseClipboard();
  if (!taken) return DDS_ERROR_SEND;
  progress.finished();
  return DDS_SUCCESS;
}

}  // namespace scan

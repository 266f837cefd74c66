#include "center/controls/FrameDropTarget.h"

#include "center/controls/DroppedFiles.h"
#include "center/controls/GUIListCtrl.h"
#include "center/controls/ThreeDPicFrame.h"
#include "platform/shell/shell.h"

namespace {

// The host program names the private file-drag format.
constexpr UINT kFormatNameText = 65;

// Whether every file the data offers (CF_HDROP) is a folder.
bool offersFoldersOnly(COleDataObject* data) {
  HGLOBAL block = data ? data->GetGlobalData(CF_HDROP) : nullptr;
  if (block == nullptr) return false;
  const std::vector<CString> names = center::controls::droppedFileNames(block);
  ::GlobalFree(block);
  for (const CString& name : names) {
    const DWORD attributes = ::GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  }
  return !names.empty();
}

}  // namespace

CFrameDropTarget::CFrameDropTarget() = default;

CFrameDropTarget::~CFrameDropTarget() = default;

void CFrameDropTarget::registerFormat() {
  if (m_cfFileDrag) return;
  CString name;
  name.LoadString(kFormatNameText);
  if (!name.IsEmpty()) m_cfFileDrag = ::RegisterClipboardFormatA(name);
}

DROPEFFECT CFrameDropTarget::OnDragOver(CWnd* window, COleDataObject* data, DWORD, CPoint point) {
  // The list's flag tells of its last drag, also once that has ended: it
  // refuses only a drag that does offer folders alone.
  if (m_pContainer && CGUIListCtrl::IsDraggingFolderOnly() && offersFoldersOnly(data)) return DROPEFFECT_NONE;
  if (m_pContainer) registerFormat();
  if (!m_cfFileDrag || data == nullptr) return DROPEFFECT_NONE;
  if (!data->IsDataAvailable(CF_HDROP) && !data->IsDataAvailable(static_cast<CLIPFORMAT>(m_cfFileDrag)))
    return DROPEFFECT_NONE;
  auto* frame = dynamic_cast<CThreeDPicFrame*>(window);
  if (frame == nullptr || !frame->FindControl(point)) return DROPEFFECT_NONE;
  frame->MakeActive(1, 1);
  return DROPEFFECT_COPY;
}

void CFrameDropTarget::OnDragLeave(CWnd* window) {
  if (auto* frame = dynamic_cast<CThreeDPicFrame*>(window)) frame->MakeActive(0, 1);
}

BOOL CFrameDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  if (window) registerFormat();
  // A picture dragged out of an album frame (the private format alone) is
  // let over the frame but not read.
  HGLOBAL block = data ? data->GetGlobalData(CF_HDROP) : nullptr;
  if (block) {
    const std::vector<CString> names = center::controls::droppedFileNames(block);
    ::GlobalFree(block);
    auto* frame = dynamic_cast<CThreeDPicFrame*>(window);
    if (!names.empty() && frame) frame->DropFile(names.front(), point);
  }
  return COleDropTarget::OnDrop(window, data, effect, point);
}

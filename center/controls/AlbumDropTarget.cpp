/*
 * Accepts files dragged onto the album, either as CF_HDROP or in a private registered format.
 * While the drag moves, OnDragOver makes the picture frame under the pointer the active one;
 * OnDrop then turns the data into a list of names and hands it to the album with the drop point.
 */
#include "center/controls/AlbumDropTarget.h"

#include "center/controls/DroppedFiles.h"
#include "center/controls/GUIAlbumCtrl.h"
#include "center/controls/GUIListCtrl.h"

#include <vector>

namespace {

// The host program's string naming the private file-drag format.
constexpr UINT kHostDragFormatText = 65;

}  // namespace

void CAlbumDropTarget::registerFormat() {
  // Zero means not registered yet, so an empty string resource is simply tried again on the next
  // call.
  if (m_cfFileDrag) return;
  CString name;
  name.LoadString(kHostDragFormatText);
  if (!name.IsEmpty()) m_cfFileDrag = ::RegisterClipboardFormatA(name);
}

DROPEFFECT CAlbumDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
  return OnDragOver(window, data, keyState, point);
}

DROPEFFECT CAlbumDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD, CPoint point) {
  if (m_pContainer && CGUIListCtrl::IsDraggingFolderOnly()) return DROPEFFECT_NONE;
  registerFormat();
  auto* album = dynamic_cast<CGUIAlbumCtrl*>(m_pOwner);
  if (!album || !data) return DROPEFFECT_NONE;
  if (!data->IsDataAvailable(CF_HDROP) &&
      !(m_cfFileDrag && data->IsDataAvailable(static_cast<CLIPFORMAT>(m_cfFileDrag))))
    return DROPEFFECT_NONE;
  DWORD type = 0;
  const int index = album->FindControl(point, &type);
  if (index < 0) {
    // Off every item, the highlight the drag moved goes back.
    album->RestoreActiveFrame();
    return DROPEFFECT_NONE;
  }
  if (type == kTemplateItemPicture) {
    album->ChangeActiveFrame(index);
    return DROPEFFECT_COPY;
  }
  if (type == kTemplateItemText) album->RestoreActiveFrame();
  return DROPEFFECT_NONE;
}

BOOL CAlbumDropTarget::OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint point) {
  registerFormat();
  if (!data) return FALSE;
  const bool files = data->IsDataAvailable(CF_HDROP) != FALSE;
  const bool privateFormat = m_cfFileDrag && data->IsDataAvailable(static_cast<CLIPFORMAT>(m_cfFileDrag));
  if (!files && !privateFormat) return FALSE;
  // CF_HDROP wins when both formats are offered; internal is 1 only when the private format stands
  // alone.
  const int internal = !files && privateFormat ? 1 : 0;
  HGLOBAL block =
      data->GetGlobalData(files ? static_cast<CLIPFORMAT>(CF_HDROP) : static_cast<CLIPFORMAT>(m_cfFileDrag));
  const std::vector<CString> names = center::controls::droppedFileNames(block);
  // The block from GetGlobalData is the caller's to free, once the names have been copied out.
  if (block) ::GlobalFree(block);
  CString list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) list += "\n";
    list += names[i];
  }
  // Two files give "a.bmp\nb.bmp\n\n", while a single name carries no line break at all.
  if (names.size() > 1) list += "\n\n";
  auto* album = dynamic_cast<CGUIAlbumCtrl*>(m_pOwner);
  if (names.empty() || !album) return FALSE;
  album->DropFiles(list, static_cast<int>(names.size()), point, internal);
  return TRUE;
}

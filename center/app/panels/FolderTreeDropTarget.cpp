#include "center/app/panels/FolderTreeDropTarget.h"

#include "center/controls/DroppedFiles.h"
#include "center/controls/QZTreeCtrl.h"
#include "platform/shell/shell.h"

#include <vector>

namespace {

// The hit flags of a point above or below the tree's client area.
constexpr UINT kAboveClient = 0x100, kBelowClient = 0x200;

CString withoutTrailingBackslash(CString path) {
  while (!path.IsEmpty() && path[path.GetLength() - 1] == '\\') path = path.Left(path.GetLength() - 1);
  return path;
}

bool startsWithNoCase(const CString& text, const CString& start) {
  return text.GetLength() >= start.GetLength() && text.Left(start.GetLength()).CompareNoCase(start) == 0;
}

}  // namespace

CFolderTreeDropTarget::CFolderTreeDropTarget() = default;

CFolderTreeDropTarget::~CFolderTreeDropTarget() = default;

DROPEFFECT CFolderTreeDropTarget::OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point) {
  m_bDragActive = 1;
  if (m_nLastEffect != DROPEFFECT_NONE) return DROPEFFECT_NONE;
  return OnDragOver(window, data, keyState, point);
}

bool CFolderTreeDropTarget::mayLandOn(HGLOBAL block, HTREEITEM item) const {
  CString folder;
  if (item == m_pTree->GetRootItem()) {
    char desktop[MAX_PATH] = {};
    if (!SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE)) return false;
    folder = desktop;
  } else if (!m_pTree->GetSelectedFolderPath(folder, item)) {
    // A place without a folder of the disk (the network, My Computer)
    // takes no files.
    return false;
  }
  folder = withoutTrailingBackslash(folder);
  // A name the tree would read cut names another file: such a list is not
  // taken at all.
  const std::vector<CString> names = center::controls::droppedFileNames(block);
  if (names.empty() || names.size() != DragQueryFileA(static_cast<HDROP>(block), 0xFFFFFFFF, nullptr, 0)) return false;
  for (const CString& dropped : names) {
    const CString name = withoutTrailingBackslash(dropped);
    const int slash = name.ReverseFind('\\');
    // Onto its own folder a move is nothing and a copy would replace the
    // file with itself.
    if (slash >= 0 && name.Left(slash).CompareNoCase(folder) == 0) return false;
    // A folder never goes onto itself or into a folder of its own.
    if (folder.CompareNoCase(name) == 0 || startsWithNoCase(folder, name + "\\")) return false;
  }
  return true;
}

DROPEFFECT CFolderTreeDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, CPoint point) {
  if (!m_pTree || !m_pTree->m_hWnd || !data || !m_bDragActive || !data->IsDataAvailable(CF_HDROP))
    return DROPEFFECT_NONE;
  TVHITTESTINFO hit{};
  hit.pt = point;
  auto item = reinterpret_cast<HTREEITEM>(m_pTree->SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  if (!item || (hit.flags & (kAboveClient | kBelowClient))) return DROPEFFECT_NONE;

  m_pTree->SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
  for (UINT neighbour : {TVGN_PREVIOUSVISIBLE, TVGN_NEXTVISIBLE})
    if (HTREEITEM next = m_pTree->GetNextItem(item, neighbour))
      m_pTree->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(next));
  m_pTree->WaitAndExpand(item);

  DROPEFFECT effect = DROPEFFECT_NONE;
  if (m_pTree->IsDropAllowed(item)) effect = (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  if (effect != DROPEFFECT_NONE) {
    HGLOBAL block = data->GetGlobalData(CF_HDROP);
    if (!block || m_pTree->IsSelf(static_cast<HDROP>(block), item) || !mayLandOn(block, item))
      effect = DROPEFFECT_NONE;
    if (block) ::GlobalFree(block);
  }
  m_nLastEffect = effect;
  return effect;
}

BOOL CFolderTreeDropTarget::OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  OnDragLeave(window);
  BOOL dropped = FALSE;
  if (m_pTree && m_pTree->m_hWnd && data && (effect == DROPEFFECT_COPY || effect == DROPEFFECT_MOVE)) {
    if (HGLOBAL block = data->GetGlobalData(CF_HDROP)) {
      TVHITTESTINFO hit{};
      hit.pt = point;
      auto item = reinterpret_cast<HTREEITEM>(m_pTree->SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
      // The tree asks before it replaces a file and frees the block.
      if (item && !m_pTree->IsSelf(static_cast<HDROP>(block), item) && mayLandOn(block, item)) {
        m_pTree->DropFiles(static_cast<HDROP>(block), point, effect);
        dropped = TRUE;
      } else {
        ::GlobalFree(block);
      }
    }
  }
  COleDropTarget::OnDrop(window, data, effect, point);
  return dropped;
}

void CFolderTreeDropTarget::OnDragLeave(CWnd* window) {
  m_bDragActive = 0;
  m_nLastEffect = DROPEFFECT_NONE;
  if (m_pTree && m_pTree->m_hWnd) m_pTree->SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0);
  COleDropTarget::OnDragLeave(window);
}

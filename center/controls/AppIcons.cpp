/*
 * Prepares the image list and adds one icon per call; the list keeps its own copy of a program's
 * icon, so the handle is destroyed at once and callers keep the index.
 */
#include "center/controls/AppIcons.h"

#include "center/util/UtilFunc.h"
#include "platform/gdi/gdi.h"

namespace center::controls {

void createAppImageList(CImageList& list) {
  list.DeleteImageList();
  list.Create(16, 16, ILC_COLOR32, 1, 1);
  ImageList_SetBkColor(list.m_hImageList, RGB(255, 255, 255));
}

int addAppIcon(CImageList& list, const tagVIEWAPPINFO& record) {
  HICON icon = CUtilFunc::GetIcon(record.szAppPath);
  if (!icon) return list.Add(LoadIconA(nullptr, IDI_QUESTION));  // shared: not destroyed
  const int index = list.Add(icon);
  DestroyIcon(icon);
  return index;
}

}  // namespace center::controls

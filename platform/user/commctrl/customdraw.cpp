// The custom-draw conversation (see CustomDraw.h).
#include "platform/user/commctrl/CustomDraw.h"

#include "platform/user/controls/Control.h"

namespace platform::user {

// Asks the control's parent how to paint, before the whole control and before an item, and keeps
// the answers that steer the later stages. The object spans one paint: construction sends the
// opening question, beforeItem and afterItem bracket an item, and destruction sends the closing
// notice if the first answer asked for it. One record serves all stages, so dc has to stay usable
// until the destructor has run.
CustomDraw::CustomDraw(HWND control, HDC dc, const RECT& client) : control_(control) {
  record_.nmcd.hdc = dc;
  record_.nmcd.rc = client;
  record_.clrText = CLR_DEFAULT;
  record_.clrTextBk = CLR_DEFAULT;
  paintAnswer_ = ask(CDDS_PREPAINT);
}

CustomDraw::~CustomDraw() {
  if (paintAnswer_ & CDRF_NOTIFYPOSTPAINT) {
    record_.nmcd.rc = RECT{};
    GetClientRect(control_, &record_.nmcd.rc);
    record_.nmcd.dwItemSpec = 0;
    record_.nmcd.uItemState = 0;
    record_.nmcd.lItemlParam = 0;
    ask(CDDS_POSTPAINT);
  }
}

LRESULT CustomDraw::ask(DWORD stage) {
  record_.nmcd.dwDrawStage = stage;
  return notifyParent(control_, record_.nmcd.hdr, NM_CUSTOMDRAW);
}

bool CustomDraw::beforeItem(DWORD_PTR item, UINT itemState, LPARAM itemParam, const RECT& rect, COLORREF& text,
                            COLORREF& background) {
  // Reset before the early returns, so that afterItem cannot act on the answer given for a
  // previous item.
  itemAnswer_ = CDRF_DODEFAULT;
  if (skipAll()) return false;
  if (!(paintAnswer_ & CDRF_NOTIFYITEMDRAW)) return true;
  record_.nmcd.dwItemSpec = item;
  record_.nmcd.uItemState = itemState;
  record_.nmcd.lItemlParam = itemParam;
  record_.nmcd.rc = rect;
  record_.clrText = text;
  record_.clrTextBk = background;
  itemAnswer_ = ask(CDDS_ITEMPREPAINT);
  text = record_.clrText;
  background = record_.clrTextBk;
  return !(itemAnswer_ & CDRF_SKIPDEFAULT);
}

void CustomDraw::afterItem() {
  if (itemAnswer_ & CDRF_NOTIFYPOSTPAINT) ask(CDDS_ITEMPOSTPAINT);
}

}  // namespace platform::user

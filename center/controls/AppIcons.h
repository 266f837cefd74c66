// The icons of the application controls (combo, list box, editor list):
// one image list of 16 x 16 icons in 32-bit colour on white, and each
// application's icon added in list order.
#pragma once

#include "center/util/AppInfo.h"
#include "platform/classlib/classlib.h"

namespace center::controls {

// Deletes what `list` held and creates it afresh (empty).
void createAppImageList(CImageList& list);
// The program's shell icon, else the system's question mark; answers its
// index in the list.
int addAppIcon(CImageList& list, const tagVIEWAPPINFO& record);

}  // namespace center::controls

// The common base of the center's setting combo boxes (scan size, intent,
// paper, fit to size ...): a combo box that fills itself with texts of the
// resource chain by id.
#pragma once

#include "platform/classlib/classlib.h"

class CAIOComboBox : public CComboBox {
 public:
  // Inserts the text `id` at `index` (-1 appends) and answers its place;
  // -1 when the text cannot be loaded, -2 when `unique` is set and an item
  // of exactly that text exists (nothing is inserted). With `autoDisable`
  // set, whatever the answer, a list of one item or none is disabled and
  // one of two or more enabled (the style bit only; no redraw).
  int InsertResourceString(int index, UINT id, int unique, int autoDisable);
};

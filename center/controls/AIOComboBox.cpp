/*
 * Inserts a resource text by id, then sets the disabled style from the resulting item count.
 */
#include "center/controls/AIOComboBox.h"

int CAIOComboBox::InsertResourceString(int index, UINT id, int unique, int autoDisable) {
  CString text;
  if (!text.LoadString(id)) return -1;
  int result;
  // Start index -1 searches the whole list.
  if (unique && FindStringExact(-1, text) != CB_ERR) result = -2;
  else result = InsertString(index, text);
  if (autoDisable) {
    if (GetCount() <= 1) ModifyStyle(0, WS_DISABLED);
    else ModifyStyle(WS_DISABLED, 0);
  }
  return result;
}

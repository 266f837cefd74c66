/*
 * Repeats the lower layer's write on the unsent rest and reports the total in the caller's data.
 * Empty data make no write and end with error 0.
 */
#include "transports/dov3/core/Dov3WriteAll.h"

#include "export/Common/Data.h"
#include "service/model/frame/LinkedComponent.h"
#include "transports/dov3/core/Dov3Log.h"

#include <algorithm>

void dov3WriteAll(LinkedComponent* lower, Data& data) {
  if (!lower) {
    data.setTransferred(0);
    data.setErrorCode(ERROR_GEN_FAILURE);
    return;
  }
  const int size = data.size();
  int sent = 0;
  DWORD error = 0;
  // Each round sends at least one byte or ends: at most `size` rounds.
  while (sent < size) {
    Data rest(data.getBuffer() + sent, size - sent);
    lower->doWrite(rest);
    // Keeps a count outside the rest from moving `sent` backwards or past the end.
    const int taken = std::clamp(rest.getTransferred(), 0, size - sent);
    sent += taken;
    // Checked after counting, so bytes taken by a failing write are still reported: 6 of 10, then
    // 3 with an error, gives 9.
    if (rest.getErrorCode() != 0) {
      error = rest.getErrorCode();
      break;
    }
    if (taken == 0) {
      error = ERROR_IO_DEVICE;
      break;
    }
  }
  if (sent < size && dov3LogEnabled(8)) {
    dov3Log(8, "dov3WriteAll() sent=" + std::to_string(sent) + " of " + std::to_string(size) +
                   " rc=" + std::to_string(error));
  }
  data.consume(sent, false);
  data.setTransferred(sent);
  data.setErrorCode(error);
}

// The runnable through which a dialog runs one of its member functions on
// a worker Thread.
#pragma once

#include "export/Common/Runnable.h"

namespace pmui {

template <class Dialog>
class DialogRunnable : public Runnable {
 public:
  using Function = DWORD (Dialog::*)();
  DialogRunnable(Dialog* dialog, Function function) : dialog_(dialog), function_(function) {}
  DWORD run() override { return (dialog_->*function_)(); }

 private:
  Dialog* dialog_;
  Function function_;
};

}  // namespace pmui

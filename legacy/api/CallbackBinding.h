// The binding as one callback of the client library holds it. The
// callbacks run on the client library's threads, which go on serving the
// process after its last unregistration (the process may use the client
// library itself): the binding and the logger a callback uses stay until it
// ends, because the last unregistration withdraws the binding and waits for
// the callbacks in progress before it frees them.
#pragma once

#include "monitor/binding/QmxClient.h"

namespace legacy {

class CallbackBinding {
 public:
  CallbackBinding();
  ~CallbackBinding();
  CallbackBinding(const CallbackBinding&) = delete;
  CallbackBinding& operator=(const CallbackBinding&) = delete;

  // Null when no registration is in force: then nothing is held, and the
  // logger may be gone too.
  QmxClient* get() const { return client_; }

  // Takes the binding away from the exports and the callbacks, and returns
  // once no callback uses it any more.
  static void withdraw();

 private:
  QmxClient* client_ = nullptr;
};

}  // namespace legacy

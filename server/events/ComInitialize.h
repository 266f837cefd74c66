// Joins the calling thread to the multithreaded apartment for the life of
// the scope: for threads that call clients' sinks.
#pragma once

class ComInitialize {
 public:
  // Throws ComException "CoInitializeEx() failed" with the HRESULT.
  ComInitialize();
  ~ComInitialize();
  ComInitialize(const ComInitialize&) = delete;
  ComInitialize& operator=(const ComInitialize&) = delete;
};

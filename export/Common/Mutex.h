// A Win32 mutex, named ones shared by every process of the system (the log
// mutex, the persistence-store mutex). It remembers one owner thread and how
// often that thread acquired it; release() gives back all of them at once.
#pragma once

#include "platform/base/base.h"

#include <atomic>
#include <string>

class Mutex {
 public:
  Mutex(bool initialOwner, const std::string& name, bool openToEveryone);
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  // False at once for 0 ms. True when obtained (also from a dead owner).
  bool acquire(DWORD milliseconds);
  // On the owner thread: releases every counted acquisition. Elsewhere: nothing.
  void release();
  std::string getName() const { return name; }
  HANDLE getHandle() const { return handle; }

 private:
  HANDLE handle = nullptr;
  std::string name;
  std::atomic<int> acquireCount{0};
  std::atomic<DWORD> ownerThreadId{0};
};

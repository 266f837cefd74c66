// A device event on its way to the clients: the device's handle (set by the
// device before delivery), a category, an id and optional payload bytes.
// Made by the printer states and tasks and by the transports for panel
// events; delivered by the notification task and the HID notification
// manager.
#pragma once

#include "export/Common/Data.h"
#include "platform/base/base.h"

class Notification {
 public:
  Notification();
  virtual ~Notification();

  [[nodiscard]] DWORD getHandle() const { return handle; }
  void setHandle(DWORD value) { handle = value; }
  [[nodiscard]] DWORD getCategory() const { return category; }
  void setCategory(DWORD value) { category = value; }
  [[nodiscard]] DWORD getId() const { return id; }
  void setId(DWORD value) { id = value; }
  Data& getPayload() { return payload; }
  const Data& getPayload() const { return payload; }

 private:
  DWORD handle = 0;
  DWORD category = 0;
  DWORD id = 0;
  Data payload;
};

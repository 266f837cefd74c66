// How the sessions find a device's other connections (the scan session the
// HID connection, the HID session the scanner connection) without making
// them: the transport's connection manager implements it and registers
// itself while it lives. Without a registered lookup no connection exists.
#pragma once

#include <string>

class LinkedComponent;

class Dov3ConnectionLookup {
 public:
  virtual ~Dov3ConnectionLookup();

  // The existing connection of that kind for the device, with one more
  // reference; null when there is none.
  virtual LinkedComponent* findConnection(const std::string& propertyText, const std::string& kind) = 0;
  // Whether one exists; adds no reference.
  virtual bool hasConnection(const std::string& propertyText, const std::string& kind) = 0;
  // Gives back a reference that findConnection added.
  virtual void releaseConnection(LinkedComponent* connection) = 0;

  // The registered lookup, or null; set(nullptr) removes it.
  static Dov3ConnectionLookup* get();
  static void set(Dov3ConnectionLookup* lookup);
};

// The base of the supported-device filters: one filter per device kind (and
// one for the Cpd scanner's end points), registered by name with
// Usb1AuthorizationManager, which discovery asks. The base refuses
// everything: a filter overrides the decision it makes.
#pragma once

#include <string>

class UsbDevice;
class UsbEndpoint;

class Usb1Authorization {
 public:
  Usb1Authorization();
  virtual ~Usb1Authorization();
  Usb1Authorization(const Usb1Authorization&) = delete;
  Usb1Authorization& operator=(const Usb1Authorization&) = delete;

  // False here.
  virtual bool doAuthorize(const UsbEndpoint& endpoint);
  virtual bool doAuthorize(const UsbDevice& device);
  // A device's configuration text; only traced here.
  virtual void doUpdate(const std::string& text);
  // Reads the filter's lists again; only traced here.
  virtual void doUpdate();

  std::string getName() const { return name; }

 protected:
  void setName(const std::string& value) { name = value; }

 private:
  std::string name = "Usb1Authorization";
};

// The host-to-device commands of the scanner: start and abort a scan, set
// the scan parameters, query the document feeder, version and status. The
// Cpd scanner writes HScanGoEscCommand and HScanAbortEscCommand itself; the
// others arrive composed by clients and are recognised by EscCommandFactory
// so that the transports know whether and how the device answers them. None
// carries a payload; the parameters of the setting commands stand in header
// bytes 3-7 and are carried unchanged.
#pragma once

#include "protocols/EscCommand.h"

// Stops a running scan; the command itself is not answered (the scan it
// stops ends with a status packet).
class HScanAbortEscCommand final : public EscCommandOf<HScanAbortEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Starts the scan; scan-data packets and a final status packet follow, but
// the command itself is not answered.
class HScanGoEscCommand final : public EscCommandOf<HScanGoEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Asks the automatic document feeder's status.
class HScanAdfStatusEscCommand final : public EscCommandOf<HScanAdfStatusEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the scan area (parameters in bytes 3-7).
class HScanClippingEscCommand final : public EscCommandOf<HScanClippingEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the colour format (parameters in bytes 3-7).
class HScanColorFormatEscCommand final : public EscCommandOf<HScanColorFormatEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the scan resolution (parameters in bytes 3-7).
class HScanDpiEscCommand final : public EscCommandOf<HScanDpiEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the image filter (parameters in bytes 3-7).
class HScanImageFilterEscCommand final : public EscCommandOf<HScanImageFilterEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the image processing (parameters in bytes 3-7).
class HScanImageProcessingEscCommand final : public EscCommandOf<HScanImageProcessingEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets raw mode (parameters in bytes 3-7).
class HScanRawEscCommand final : public EscCommandOf<HScanRawEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the exposure time (parameters in bytes 3-7).
class HScanExposureTimeEscCommand final : public EscCommandOf<HScanExposureTimeEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the scan offset (parameters in bytes 3-7).
class HScanOffsetEscCommand final : public EscCommandOf<HScanOffsetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Sets the scan size (parameters in bytes 3-7).
class HScanSizeEscCommand final : public EscCommandOf<HScanSizeEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Asks the scanner version; answered by PScanVersionEscCommand.
class HScanVersionEscCommand final : public EscCommandOf<HScanVersionEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// A scan command without parameters, answered by a status packet.
class HScanSmartEscCommand final : public EscCommandOf<HScanSmartEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

// Asks the scanner status; the device answers with the same identifier, so
// a packet beginning 1B 53 4B 00 is both request and answer.
class HScanStatusGetEscCommand final : public EscCommandOf<HScanStatusGetEscCommand> {
 public:
  static const EscCommandTraits traits;
  using EscCommandOf::EscCommandOf;
};

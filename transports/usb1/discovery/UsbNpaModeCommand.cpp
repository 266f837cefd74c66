/*
 * Defines the constructor, which leaves the packet to the base class.
 */
#include "transports/usb1/discovery/UsbNpaModeCommand.h"

UsbNpaModeCommand::UsbNpaModeCommand() = default;

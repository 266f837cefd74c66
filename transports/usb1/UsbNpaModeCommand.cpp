/*
 * Defines the command's default constructor, which adds no steps itself.
 */
#include "transports/usb1/UsbNpaModeCommand.h"

UsbNpaModeCommand::UsbNpaModeCommand() = default;

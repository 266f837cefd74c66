#include "service/model/tasks/ClientNpaRequestFilter.h"

bool isClientNpaRequestAllowed(const unsigned char* packet, int length) {
  // A complete packet: start byte, a length field that counts the bytes
  // after it, and no "more packets follow" flag.
  if (!packet || length < 5 || packet[0] != 0xA5) return false;
  const int declared = (packet[1] << 8) | packet[2];
  if (declared != length - 3) return false;
  if (packet[3] & 0x20) return false;
  if (length > 5 && packet[4] == 0x05 && (packet[5] == 0x00 || packet[5] == 0x01)) return false;
  if (length == 9 && packet[4] == 0xE0 && packet[5] == 0x73 && packet[6] == 0x01) return false;
  return true;
}

// Decides which NPA requests a client may send through the exchange entry
// point: only complete, single NPA packets, and never the job start and job
// end requests (reserved to the print job tasks) nor one reserved 9-byte
// request (command 0xE0 0x73 0x01).
#pragma once

bool isClientNpaRequestAllowed(const unsigned char* packet, int length);
// The name the service core uses.
inline bool isNpaRequestAllowed(const unsigned char* packet, int length) {
  return isClientNpaRequestAllowed(packet, length);
}

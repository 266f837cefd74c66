#include "protocols/EscReplies.h"

// Replies expect nothing: no response prefix, no response class.
#define REPLY {}, 0, nullptr, false

const EscCommandTraits PStatusEscCommand::traits = {
    "PStatusEscCommand", {0x1B, 0x53, 0x53, 0x00, 0x00, 0x00, 0x00, 0x00}, 3, REPLY, EscHeaderForm::D, false};
const EscCommandTraits PScanDataEscCommand::traits = {
    "PScanDataEscCommand", {0x1B, 0x73, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}, 3, REPLY, EscHeaderForm::A, true};
const EscCommandTraits PScanVersionEscCommand::traits = {
    "PScanVersionEscCommand", {0x1B, 0x73, 0x76, 0x00, 0x00, 0x00, 0x00, 0x00}, 3, REPLY, EscHeaderForm::A, true};
const EscCommandTraits PCopyDataEscCommand::traits = {
    "PCopyDataEscCommand", {0x1B, 0x63, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}, 3, REPLY, EscHeaderForm::A, true};
const EscCommandTraits PDevParameterGetStatusEscCommand::traits = {
    "PDevParameterGetStatusEscCommand", {0x1B, 0x64, 0x70, 0x67, 0x00, 0x00, 0x00, 0x00}, 4, REPLY, EscHeaderForm::B,
    true};
const EscCommandTraits PDevNetworkScanStatusEscCommand::traits = {
    "PDevNetworkScanStatusEscCommand", {0x1B, 0x46, 0x68, 0x72, 0x00, 0x00, 0x00, 0x00}, 4, REPLY, EscHeaderForm::D,
    false};

void PStatusEscCommand::setConnectionLost() {
  if (size() < 4) return;
  // Data offers no write access in place: rewrite the whole content.
  std::vector<unsigned char> packet(getBuffer(), getBuffer() + size());
  packet[3] = kConnectionLost;
  putBytes(packet.data(), static_cast<int>(packet.size()));
}

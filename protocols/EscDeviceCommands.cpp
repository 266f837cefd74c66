#include "protocols/EscDeviceCommands.h"

#define STATUS_PREFIX {0x1B, 0x53, 0x53}, 3, "PStatusEscCommand", true

const EscCommandTraits HCopyPaperSizeSetEscCommand::traits = {
    "HCopyPaperSizeSetEscCommand", {0x1B, 'C', 'S', 'S', 0x00, 0x00, 0x00, 0x00}, 4,
    // Longer than the identifier: the status must be 0 with bytes 4-5 zero.
    {0x1B, 0x53, 0x53, 0x00, 0x00, 0x00}, 6, "PStatusEscCommand", true, EscHeaderForm::D, false};
const EscCommandTraits HCopyParameterGetEscCommand::traits = {
    "HCopyParameterGetEscCommand", {0x1B, 'C', 'P', 'G', 0x00, 0x00, 0x00, 0x00}, 8,
    {0x1B, 0x63, 0x64}, 3, "PCopyDataEscCommand", true, EscHeaderForm::D, false};
const EscCommandTraits HDevCopyLockEscCommand::traits = {
    "HDevCopyLockEscCommand", {0x1B, 'D', 'C', 'L', 0x00, 0x00, 0x00, 0x00}, 8, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HDevCopyUnlockEscCommand::traits = {
    "HDevCopyUnlockEscCommand", {0x1B, 'D', 'C', 'U', 0x00, 0x00, 0x00, 0x00}, 8, STATUS_PREFIX, EscHeaderForm::D,
    false};
const EscCommandTraits HDevScanLockEscCommand::traits = {
    "HDevScanLockEscCommand", {0x1B, 'D', 'S', 'L', 0x00, 0x00, 0x00, 0x00}, 8, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HDevScanUnlockEscCommand::traits = {
    "HDevScanUnlockEscCommand", {0x1B, 'D', 'S', 'U', 0x00, 0x00, 0x00, 0x00}, 8, STATUS_PREFIX, EscHeaderForm::D,
    false};
const EscCommandTraits HDevParameterGetEscCommand::traits = {
    "HDevParameterGetEscCommand", {0x1B, 'D', 'P', 'G', 0x00, 0x00, 0x00, 0x00}, 4,
    {0x1B, 0x64, 0x70, 0x67}, 4, "PDevParameterGetStatusEscCommand", true, EscHeaderForm::D, false};
const EscCommandTraits HDevParameterSetEscCommand::traits = {
    "HDevParameterSetEscCommand", {0x1B, 'D', 'P', 'S', 0x00, 0x00, 0x00, 0x00}, 4, STATUS_PREFIX, EscHeaderForm::B,
    true};
const EscCommandTraits HDevNetworkScanRequestEscCommand::traits = {
    "HDevNetworkScanRequestEscCommand", {0x1B, 'D', 'H', 'R', 0x00, 0x00, 0x00, 0x00}, 4,
    {0x1B, 0x46, 0x68, 0x72}, 4, "PDevNetworkScanStatusEscCommand", true, EscHeaderForm::D, false};
const EscCommandTraits HDevHostNameListSetEscCommand::traits = {
    "HDevHostNameListSetEscCommand", {0x1B, 'D', 'H', 'L', 0x00, 0x00, 0x00, 0x00}, 4,
    {0x1B, 0x44, 0x48, 0x4C}, 4, "HDevHostNameListSetEscCommand", true, EscHeaderForm::D, false};

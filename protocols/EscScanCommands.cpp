#include "protocols/EscScanCommands.h"

// Template 1B 53 <letter> 00 00 00 00 00. The setting commands are recognised
// by their first 3 bytes (their parameters follow), the others by the whole
// header; every answered one except the version and status requests is
// answered by a status packet (1B 53 53).
#define SCAN_TEMPLATE(letter) {0x1B, 0x53, letter, 0x00, 0x00, 0x00, 0x00, 0x00}
#define STATUS_PREFIX {0x1B, 0x53, 0x53}, 3, "PStatusEscCommand", true

const EscCommandTraits HScanAbortEscCommand::traits = {
    "HScanAbortEscCommand", SCAN_TEMPLATE('A'), 8, {}, 0, nullptr, false, EscHeaderForm::D, false};
const EscCommandTraits HScanGoEscCommand::traits = {
    "HScanGoEscCommand", SCAN_TEMPLATE('G'), 8, {}, 0, nullptr, false, EscHeaderForm::D, false};
const EscCommandTraits HScanAdfStatusEscCommand::traits = {
    "HScanAdfStatusEscCommand", SCAN_TEMPLATE('F'), 8, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanClippingEscCommand::traits = {
    "HScanClippingEscCommand", SCAN_TEMPLATE('M'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanColorFormatEscCommand::traits = {
    "HScanColorFormatEscCommand", SCAN_TEMPLATE('C'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanDpiEscCommand::traits = {
    "HScanDpiEscCommand", SCAN_TEMPLATE('D'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanImageFilterEscCommand::traits = {
    "HScanImageFilterEscCommand", SCAN_TEMPLATE('I'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanImageProcessingEscCommand::traits = {
    "HScanImageProcessingEscCommand", SCAN_TEMPLATE('J'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanRawEscCommand::traits = {
    "HScanRawEscCommand", SCAN_TEMPLATE('R'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanExposureTimeEscCommand::traits = {
    "HScanExposureTimeEscCommand", SCAN_TEMPLATE('X'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanOffsetEscCommand::traits = {
    "HScanOffsetEscCommand", SCAN_TEMPLATE('O'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanSizeEscCommand::traits = {
    "HScanSizeEscCommand", SCAN_TEMPLATE('Z'), 3, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanVersionEscCommand::traits = {
    "HScanVersionEscCommand", SCAN_TEMPLATE('V'), 8,
    {0x1B, 0x73, 0x76}, 3, "PScanVersionEscCommand", true, EscHeaderForm::D, false};
const EscCommandTraits HScanSmartEscCommand::traits = {
    "HScanSmartEscCommand", SCAN_TEMPLATE('T'), 8, STATUS_PREFIX, EscHeaderForm::D, false};
const EscCommandTraits HScanStatusGetEscCommand::traits = {
    "HScanStatusGetEscCommand", SCAN_TEMPLATE('K'), 4,
    {0x1B, 0x53, 0x4B, 0x00}, 4, "HScanStatusGetEscCommand", true, EscHeaderForm::D, false};

// Checks the dialogs share: port names and addresses typed by the user,
// and the address from which the device's web page is opened.
#pragma once

#include <string>

namespace pmui::UtilPmUi {

// A port name or an address: ASCII letters, digits, blank, '_', '-', '.',
// beginning with a letter or a digit.
bool IsValidInput(const std::string& text);

// The device's web page is opened on this text only when it is a dotted
// IPv4 address or a host name (labels of letters, digits and '-', neither
// beginning nor ending with '-', at most 63 characters each, 253 in all),
// so that nothing but a host reaches "http://".
bool IsValidWebAddress(const std::string& text);

// "http://" + address, or empty when the address is refused.
std::string webPageUrl(const std::string& address);

}  // namespace pmui::UtilPmUi

// Values inside object-store messages travel with "&", "<" and ">" as
// entities (and '"' inside attribute values), so that no value can forge an
// element of the message that carries it. A value without these characters
// is written unchanged. The readers decode the entities through expat.
#pragma once

#include <string>
#include <string_view>

void appendEscapedText(std::string& out, std::string_view text);
void appendEscapedAttribute(std::string& out, std::string_view text);

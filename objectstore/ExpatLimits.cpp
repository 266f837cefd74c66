#include "objectstore/ExpatLimits.h"

ExpatParser createLimitedParser(void* userData) {
  ExpatParser parser(XML_ParserCreate(nullptr));
  if (!parser) return parser;
  XML_SetUserData(parser.get(), userData);
  // External parameter entities are never read.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
#ifdef PNQT_EXPAT_AMPLIFICATION_LIMITS
  // Object-store texts declare no entities (the readers refuse declarations);
  // should one slip through, its expansion stays small.
  XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), 20.0f);
  XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), 1024 * 1024);
#endif
  return parser;
}

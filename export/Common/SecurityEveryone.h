// Security attributes that let every account use an object: the log file,
// the registry keys the system creates and its named objects.
#pragma once

#include "export/Common/Security.h"

#include <memory>
#include <vector>

class SecurityEveryone : public Security {
 public:
  // inheritToSubkeys marks the access entry container-inherit (for keys).
  explicit SecurityEveryone(bool inheritToSubkeys);
  ~SecurityEveryone() override;

 private:
  void setSecurityIdEveryone();

  std::unique_ptr<SECURITY_DESCRIPTOR> descriptor;
  std::vector<unsigned char> accessList;
  PSID everyone = nullptr;
};

// The peer-to-peer loader server's program.
#include "export/Common/Exception.h"
#include "tools/ppls/LoaderServer.h"

int main() {
  try {
    return runPeerToPeerLoader();
  } catch (const Exception& e) {
    return e.getCode() != 0 ? static_cast<int>(e.getCode()) : static_cast<int>(ERROR_GEN_FAILURE);
  } catch (...) {
    return static_cast<int>(ERROR_GEN_FAILURE);
  }
}

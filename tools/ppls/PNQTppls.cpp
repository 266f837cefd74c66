// The peer-to-peer loader server's program.
#include "export/Common/Exception.h"
#include "platform/base/commandline.h"
#include "tools/ppls/LoaderServer.h"

namespace {

constexpr const char* kHelp =
    "usage: PNQTppls\n"
    "the peer-to-peer loader server of the root ($PNQT_ROOT), started at logon: it serves the\n"
    "loader interface over RPC, so that a client library that finds no communication server\n"
    "on this computer can have it started and stopped, until the loader is told to stop.\n"
    "It serves this user on this computer, and the computers the setting \"AllowedPeers\" names.\n"
    "exit codes: 0 served and stopped, else the RPC status that kept it from serving\n"
    "(87 an unknown option)\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes before the loader runs, since that may write the registry straight away. The last
  // argument is 87, the code the help text gives for an unknown option, so the two change
  // together.
  platform::answerCommandLine(argc, argv, "PNQTppls", kHelp, static_cast<int>(ERROR_INVALID_PARAMETER));
  try {
    return runPeerToPeerLoader();
  } catch (const Exception& e) {
    // Exit code 0 stands for success, so an exception whose code is 0 ends as ERROR_GEN_FAILURE
    // (31) instead.
    return e.getCode() != 0 ? static_cast<int>(e.getCode()) : static_cast<int>(ERROR_GEN_FAILURE);
  } catch (...) {
    return static_cast<int>(ERROR_GEN_FAILURE);
  }
}

// What the imaging toolkit's double ("iptk.so" in its own folder,
// ToolkitDouble.cpp) does: it reads and writes 24-bit BMP files, crops and
// re-resolves 24-bit DIBs, and records every call as one line of
// kToolkitLog ("load <path>", "save <path> <type> <quality>", "crop l t r b",
// "resolution x y", "rotate a", "resize w h", "info <path>", "valid <path>",
// "create", "destroy"). The root's setting "iptkload" makes a load answer
// that number instead.
#pragma once

namespace center::testing {

inline constexpr const char* kToolkitLog = "C:\\iptk.log";

}  // namespace center::testing

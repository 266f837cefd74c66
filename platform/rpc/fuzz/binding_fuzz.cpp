// String bindings through the parser: never a read beyond the text, every
// text it accepts composes back from its parts into one that parses to the
// same parts, and a binding made from it is freed cleanly.
#include "platform/rpc/rpc.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Parts {
  RPC_CSTR part[5] = {};
  ~Parts() {
    for (RPC_CSTR& p : part) RpcStringFreeA(&p);
  }
  std::string text(int i) const { return part[i] ? reinterpret_cast<const char*>(part[i]) : std::string(); }
};

bool parse(RPC_CSTR text, Parts& parts) {
  return RpcStringBindingParseA(text, &parts.part[0], &parts.part[1], &parts.part[2], &parts.part[3],
                                &parts.part[4]) == RPC_S_OK;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  input = input.substr(0, input.find('\0'));
  Parts parts;
  if (!parse(reinterpret_cast<RPC_CSTR>(input.data()), parts)) return 0;
  // Parts that hold the separators themselves cannot come back unchanged.
  for (int i = 0; i < 5; ++i)
    if (parts.text(i).find_first_of("@:[],") != std::string::npos) return 0;
  RPC_CSTR composed = nullptr;
  if (RpcStringBindingComposeA(parts.part[0], parts.part[1], parts.part[2], parts.part[3], parts.part[4], &composed) !=
      RPC_S_OK)
    std::abort();
  Parts again;
  if (!parse(composed, again)) std::abort();
  for (int i = 0; i < 5; ++i)
    if (again.text(i) != parts.text(i)) std::abort();
  RpcStringFreeA(&composed);
  RPC_BINDING_HANDLE binding = nullptr;
  if (RpcBindingFromStringBindingA(reinterpret_cast<RPC_CSTR>(input.data()), &binding) == RPC_S_OK &&
      RpcBindingFree(&binding) != RPC_S_OK)
    std::abort();
  return 0;
}

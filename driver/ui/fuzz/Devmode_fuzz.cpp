// Devmodes from applications and other drivers merged into a sound record:
// whatever the bytes claim (sizes, fields, list counts, a private part that
// passes the signature checks), the merge reads no further than the
// caller's record and leaves a valid record of a known paper with a page
// geometry.
#include "driver/common/DriverDevmode.h"
#include "driver/ui/DevmodeOps.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The first byte picks how the input is dressed, as the unit test's rounds
// do, so that the fuzzer reaches the private part without guessing its
// signatures.
void dress(std::uint8_t how, driver::DriverDevmode& input) {
  using namespace driver;
  switch (how % 3) {
    case 0:  // as it came
      break;
    case 1:  // a public record of the usual size
      input.pub.dmSize = kPublicSize;
      input.pub.dmDriverExtra = 0;
      break;
    default:  // a private part that passes for the driver's
      input.pub.dmSpecVersion = kSpecVersion;
      input.pub.dmSize = kPublicSize;
      input.pub.dmDriverExtra = kPrivateSize;
      input.dmPrivateVersion = kPrivateVersion;
      input.dmPrivateSignature = input.dmPrivateSignature2 = input.dmPrivateSignature3 = kPrivateSignature;
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace driver;
  if (size < 1) return 0;
  // The caller's record is exactly as long as the bytes it claims: a claim
  // beyond the bytes given is cut to them, so that reading past the record
  // shows as an overflow.
  std::vector<std::uint8_t> bytes(std::max<std::size_t>(size - 1, sizeof(DriverDevmode)), 0);
  std::memcpy(bytes.data(), data + 1, size - 1);
  auto* input = reinterpret_cast<DriverDevmode*>(bytes.data());
  dress(data[0], *input);
  const std::size_t claimed = static_cast<std::size_t>(input->pub.dmSize) + input->pub.dmDriverExtra;
  bytes.resize(std::max<std::size_t>(claimed, offsetof(DEVMODEW, dmFields) + sizeof(DWORD)));
  input = reinterpret_cast<DriverDevmode*>(bytes.data());

  DriverDevmode record{};
  SetDefaultDevmode(record, nullptr, nullptr, nullptr);
  ComputePageGeometry(record);
  if (!IsValidDriverDevmode(record)) std::abort();
  ui::MergeDevmode(record, input->pub);
  if (!IsValidDriverDevmode(record) || !FindPaper(record.pub.dmPaperSize)) std::abort();
  // Custom paper smaller than the margins leaves no printable area (the
  // engine refuses such a context); the paper itself is never negative.
  if (record.geometry.cxPaper < 0 || record.geometry.cyPaper < 0) std::abort();
  // What a job takes of the record is in range: checking again changes nothing.
  DriverDevmode again = record;
  if (record.pub.dmCopies < 1 || CheckDevmodeFields(again) != 0) std::abort();
  return 0;
}

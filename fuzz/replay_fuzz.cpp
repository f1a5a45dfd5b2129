// The replay reader: what it accepts, its own writer writes back.
#include <cstdint>
#include <string>

#include "app/replay.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  ReplayParseResult parsed = ParseReplay(fuzz::Text(data, size));
  if (!parsed.replay) return 0;
  const std::string bytes = SerializeReplay(*parsed.replay);
  ReplayParseResult again = ParseReplay(bytes);
  if (!again.replay || SerializeReplay(*again.replay) != bytes) __builtin_trap();
  return 0;
}

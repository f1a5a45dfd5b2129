// The preferences reader.
#include <cstdint>

#include "engine/core/prefs.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  Prefs prefs;
  prefs.LoadText(fuzz::Text(data, size));
  // The results are ignored: the lookups just exercise whatever LoadText kept, with and without an
  // explicit default.
  prefs.GetInt("isAudioOn", 1);
  prefs.GetInt("ShowInfoPanel");
  return 0;
}

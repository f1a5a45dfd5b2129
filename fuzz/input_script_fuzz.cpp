// The input-script reader: what it accepts, its own writer writes back.
#include <cstdint>
#include <string>

#include "engine/input/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  std::string error;
  std::optional<InputScript> script = InputScript::Parse(fuzz::Text(data, size), &error);
  if (!script) return 0;
  const std::string text = script->ToText();
  std::optional<InputScript> again = InputScript::Parse(text, &error);
  // Compares the two written texts, not the input, which may be formatted differently from what
  // the writer produces. A rewrite that is refused or changes again traps, which the fuzzer
  // reports.
  if (!again || again->ToText() != text) __builtin_trap();
  return 0;
}

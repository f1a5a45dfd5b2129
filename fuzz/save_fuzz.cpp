// The save reader: the record stream, then the decryption of what it holds.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "game/flow/data_encrypt_ctrl.h"
#include "game/flow/nrbf_byte_array.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace updraft;
  fuzz::Quiet();
  static const Bytes key(24, 'k'), iv(16, 'v');
  const Bytes stream(data, data + size);
  std::optional<Bytes> cipher = NrbfByteArray::Decode(stream);
  if (!cipher) return 0;
  // What the reader accepts, the writer gives back byte for byte.
  if (NrbfByteArray::Encode(*cipher) != stream) __builtin_trap();
  if (std::optional<std::string> text = DataEncryptCtrl::Decrypt(*cipher, key, iv))
    if (DataEncryptCtrl::Decrypt(DataEncryptCtrl::Encrypt(*text, key, iv), key, iv) != text) __builtin_trap();
  return 0;
}

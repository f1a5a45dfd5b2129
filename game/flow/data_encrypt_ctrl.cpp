#include "game/flow/data_encrypt_ctrl.h"

#include <mbedtls/aes.h>

#include <cstring>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include <unistd.h>

#include "engine/core/device.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/flow/nrbf_byte_array.h"
#include "game/flow/singleton.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

constexpr std::size_t kBlock = 16;

// Copies the bytes as they are, without any character conversion, so a 24-byte key string gives
// exactly 24 key bytes.
Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

/// One whole AES-192-CBC pass with PKCS #7 pad bytes into `out` (its room
/// reused), on the cipher's own block functions: mbedTLS's cipher layer
/// allocates a context for every pass, and a best is saved in play. False
/// for a wrong length or wrong pad bytes.
bool Crypt(bool encrypt, const std::uint8_t* input, std::size_t size, const Bytes& key, const Bytes& iv, Bytes& out) {
  if (iv.size() != kBlock) return false;
  unsigned char chain[kBlock];
  std::memcpy(chain, iv.data(), kBlock);
  mbedtls_aes_context aes;
  mbedtls_aes_init(&aes);
  const auto keyBits = static_cast<unsigned int>(key.size() * 8);
  bool ok;
  if (encrypt) {
    const std::size_t padded = kBlock * (size / kBlock + 1);
    const auto pad = static_cast<std::uint8_t>(padded - size);
    Bytes& plain = out;
    plain.resize(padded);
    if (size) std::memcpy(plain.data(), input, size);
    std::memset(plain.data() + size, pad, pad);
    ok = mbedtls_aes_setkey_enc(&aes, key.data(), keyBits) == 0 &&
         mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_ENCRYPT, padded, chain, plain.data(), out.data()) == 0;
  } else {
    ok = size > 0 && size % kBlock == 0;
    if (ok) {
      out.resize(size);
      ok = mbedtls_aes_setkey_dec(&aes, key.data(), keyBits) == 0 &&
           mbedtls_aes_crypt_cbc(&aes, MBEDTLS_AES_DECRYPT, size, chain, input, out.data()) == 0;
    }
    if (ok) {
      const std::uint8_t pad = out.back();
      ok = pad >= 1 && pad <= kBlock;
      for (std::size_t i = 1; ok && i <= pad; ++i) ok = out[size - i] == pad;
      if (ok) out.resize(size - pad);
    }
  }
  mbedtls_aes_free(&aes);
  return ok;
}

void AppendReplacement(std::string& out) { out += "\xEF\xBF\xBD"; }

/// UTF-8 text of `bytes`: a leading byte-order mark dropped, and each maximal
/// invalid subsequence replaced by one U+FFFD.
std::string DecodeUtf8(const Bytes& bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
  while (i < bytes.size()) {
    const std::uint8_t b = bytes[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    int need = 0;
    // Only the second byte's range ever narrows; later bytes of a sequence may be anything from
    // 0x80 to 0xBF.
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      // A smaller second byte would spell a character that fits in two bytes, which UTF-8 forbids:
      // E0 80 80 is rejected. The 0x90 limit after F0 does the same for four-byte forms.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      // F4 90 and above would lie beyond U+10FFFF, the last code point.
      if (b == 0xF4) hi = 0x8F;
    } else {
      AppendReplacement(out);
      // A byte that cannot start a sequence is consumed alone, so the loop advances and the next
      // byte gets its own chance.
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int got = 0;
    while (got < need && j < bytes.size()) {
      const std::uint8_t c = bytes[j];
      const bool valid = got == 0 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
      if (!valid) break;
      ++got;
      ++j;
    }
    if (got == need)
      out.append(reinterpret_cast<const char*>(bytes.data() + i), j - i);
    else
      AppendReplacement(out);
    // Continues at the byte that broke the sequence, not after it: E2 82 41 gives one replacement
    // for E2 82, and then 41 is read as the letter A.
    i = j;
  }
  return out;
}

}  // namespace FILE_LOCAL
}  // namespace

DataEncryptCtrl::DataEncryptCtrl(std::string key_, std::string iv_) : key(std::move(key_)), IV(std::move(iv_)) {
  if (key.size() != kKeySize) throw std::invalid_argument("save key must be 24 bytes");
  if (IV.size() != kIvSize) throw std::invalid_argument("save IV must be 16 bytes");
  keyBytes_ = FILE_LOCAL::BytesOf(key);
  ivBytes_ = FILE_LOCAL::BytesOf(IV);
  // A best's file is 44 bytes.
  for (Bytes* b : {&room_.file.read, &room_.file.written, &room_.plain, &room_.cipher}) b->reserve(128);
}

void DataEncryptCtrl::Start() {
  if (!Singleton<DataEncryptCtrl>::RegisterSurviving(*this)) return;
  const std::size_t pathRoom = world().device().dataDirectory().size() + 64;
  room_.path.reserve(pathRoom);
  room_.lockPath.reserve(pathRoom);
  for (const std::string* name : {&playerDataFileName, &inAppDataFileName}) RemoveLeftoverTemporaries(PathOf(*name));
}

void DataEncryptCtrl::OnDestroy() { Singleton<DataEncryptCtrl>::Clear(*this); }

void DataEncryptCtrl::StoreHighScore(const std::string& highscore) {
  std::optional<std::int64_t> value = ParseBest(highscore);
  if (!value) throw std::invalid_argument("'" + highscore + "' is no best score");
  StoreBestScore(*value);
}

std::int64_t DataEncryptCtrl::StoreBestScore(std::int64_t score) {
  return StoreLargerNumber(playerDataFileName, score, kMaxBestScore);
}

std::int64_t DataEncryptCtrl::StoreLargerNumber(const std::string& fileName, std::int64_t value, std::int64_t maxValue) {
  if (value < 0 || value > maxValue) throw std::invalid_argument(std::to_string(value) + " is out of range for " + fileName);
  if (key.size() != kKeySize || IV.size() != kIvSize)
    throw std::runtime_error("cannot write " + fileName + ": the save store has no key");
  PathInto(fileName, room_.path);
  PathInto(lockFileName, room_.lockPath);
  KeepLargerResult saved =
      SaveKeepingLarger(room_.path, room_.lockPath, value, NumberCodecFor(maxValue), kMaxFileBytes, &room_.file);
  if (!saved.keptAs.empty()) {
    const std::string keptName = std::filesystem::path(saved.keptAs).filename().string();
    Log::Warning(fileName + " could not be read (" + saved.found.why + "); kept as " + keptName + " and replaced");
  }
  if (!saved.ok) throw std::runtime_error(fileName + ": " + saved.error);
  return saved.stored;
}

std::optional<std::string> DataEncryptCtrl::FetchHighScoreData() const { return FetchDataFromFile(playerDataFileName); }

StoredNumber DataEncryptCtrl::ReadBestScore() const { return ReadBestScoreFrom(PathOf(playerDataFileName)); }

StoredNumber DataEncryptCtrl::ReadBestScoreFrom(const std::string& path) const {
  return ReadStoredNumber(path, NumberCodecFor(kMaxBestScore), kMaxFileBytes);
}

std::optional<std::string> DataEncryptCtrl::KeepDamagedBestScore() {
  if (ReadBestScore().state != StoredNumber::State::Damaged) return std::nullopt;
  FileLock lock(PathOf(lockFileName));
  if (!lock.held()) {
    Log::Warning(lock.error());
    return std::nullopt;
  }
  // Read again under the lock: another copy of the game may have just replaced it.
  const StoredNumber found = ReadBestScore();
  if (found.state != StoredNumber::State::Damaged) return std::nullopt;
  std::string error, keptAs;
  if (!KeepDamagedFile(PathOf(playerDataFileName), &error, &keptAs)) {
    Log::Warning(playerDataFileName + " could not be read (" + found.why + ") and not be kept aside: " + error);
    return std::nullopt;
  }
  const std::string keptName = std::filesystem::path(keptAs).filename().string();
  Log::Warning(playerDataFileName + " could not be read (" + found.why + "); kept as " + keptName);
  return keptName;
}

std::optional<std::int64_t> DataEncryptCtrl::ParseBest(const std::string& text, std::int64_t maxValue) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  std::size_t begin = 0, end = text.size();
  while (begin < end && isSpace(text[begin])) ++begin;
  while (end > begin && isSpace(text[end - 1])) --end;
  if (begin < end && text[begin] == '+') ++begin;
  if (begin == end) return std::nullopt;
  std::int64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > maxValue) return std::nullopt;
  }
  return value;
}

NumberCodec DataEncryptCtrl::NumberCodecFor(std::int64_t maxValue) const {
  NumberCodec codec;
  codec.decode = [this, maxValue](const Bytes& stream) {
    std::optional<std::string> text = DecryptStream(stream);
    if (!text) return StoredNumber{StoredNumber::State::Damaged, 0, "it does not decrypt"};
    std::optional<std::int64_t> value = ParseBest(*text, maxValue);
    if (!value) return StoredNumber{StoredNumber::State::Damaged, 0, "it holds no valid number"};
    return StoredNumber{StoredNumber::State::Valid, *value, {}};
  };
  codec.encode = [this](std::int64_t value, Bytes& out) {
    const std::string text = std::to_string(value);
    if (!FILE_LOCAL::Crypt(true, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), keyBytes_, ivBytes_,
                           room_.cipher))
      throw std::runtime_error("encryption failed");
    NrbfByteArray::EncodeInto(room_.cipher, out);
  };
  return codec;
}

void DataEncryptCtrl::StoreInAppCosmeticsData() {
  PlayerData data;
  data.highScore = "23";
  data.playerSelectedAvatar = "circle";
  StoreDataToFile(inAppDataFileName, ToJson(data));
}

std::string DataEncryptCtrl::ToJson(const PlayerData& data) {
  // This JSON type keeps insertion order, so the order of these assignments is the field order in
  // the file.
  nlohmann::ordered_json j;
  j["highScore"] = data.highScore;
  j["playerSelectedAvatar"] = data.playerSelectedAvatar;
  j["playerSelectedColor"] = data.playerSelectedColor;
  // Replace rather than throw on invalid UTF-8 in a name: the record is still written.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Bytes DataEncryptCtrl::Encrypt(std::string_view plainText, const Bytes& Key, const Bytes& IV) {
  if (Key.size() != kKeySize || IV.size() != kIvSize) throw std::invalid_argument("AES-192 needs a 24-byte key and a 16-byte IV");
  Bytes out;
  if (!FILE_LOCAL::Crypt(true, reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size(), Key, IV, out))
    throw std::runtime_error("encryption failed");
  return out;
}

std::optional<std::string> DataEncryptCtrl::Decrypt(const Bytes& cipherText, const Bytes& Key, const Bytes& IV) {
  if (Key.size() != kKeySize || IV.size() != kIvSize) return std::nullopt;
  if (cipherText.empty() || cipherText.size() % FILE_LOCAL::kBlock != 0) return std::nullopt;
  Bytes plain;
  if (!FILE_LOCAL::Crypt(false, cipherText.data(), cipherText.size(), Key, IV, plain)) return std::nullopt;
  return FILE_LOCAL::DecodeUtf8(plain);
}

std::string DataEncryptCtrl::PathOf(const std::string& fileName) const {
  std::string path;
  PathInto(fileName, path);
  return path;
}

void DataEncryptCtrl::PathInto(const std::string& fileName, std::string& path) const {
  path.assign(world().device().dataDirectory());
  path += '/';
  path += fileName;
}

void DataEncryptCtrl::StoreDataToFile(const std::string& fileName, const std::string& rawData) const {
  if (key.size() != kKeySize || IV.size() != kIvSize)
    throw std::runtime_error("cannot write " + fileName + ": the save store has no key");
  const Bytes stream = NrbfByteArray::Encode(Encrypt(rawData, keyBytes_, ivBytes_));
  const std::string path = PathOf(fileName);
  // An unreadable file counts as no score, but it may be the player's only
  // copy of one (a bad sector, a restored backup): keep it out of the way.
  if (!FetchDataFromFile(fileName) && ::access(path.c_str(), F_OK) == 0) {
    std::string error, keptAs;
    if (KeepDamagedFile(path, &error, &keptAs))
      Log::Warning(fileName + " could not be read; kept as " + std::filesystem::path(keptAs).filename().string() +
                   " and replaced");
    else
      throw std::runtime_error(fileName + " could not be read and not be kept aside (" + error + "); not replaced");
  }
  std::string error;
  // A crash or a full disk mid-write must not cost the previous best score.
  if (!WriteFileAtomically(path, stream, &error)) throw std::runtime_error(error);
}

std::optional<std::string> DataEncryptCtrl::FetchDataFromFile(const std::string& filename) const {
  std::optional<Bytes> stream = ReadFileBytes(PathOf(filename), kMaxFileBytes);
  if (!stream) return std::nullopt;
  return DecryptStream(*stream);
}

std::optional<std::string> DataEncryptCtrl::DecryptStream(const Bytes& stream) const {
  std::optional<std::span<const std::uint8_t>> cipherText = NrbfByteArray::Payload(stream);
  if (!cipherText || keyBytes_.size() != kKeySize) return std::nullopt;
  if (!FILE_LOCAL::Crypt(false, cipherText->data(), cipherText->size(), keyBytes_, ivBytes_, room_.plain))
    return std::nullopt;
  return FILE_LOCAL::DecodeUtf8(room_.plain);
}

}  // namespace updraft

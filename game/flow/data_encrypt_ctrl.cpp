#include "game/flow/data_encrypt_ctrl.h"

#include <mbedtls/cipher.h>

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

Bytes BytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

/// Runs one whole AES-192-CBC pass (PKCS #7) through mbedTLS's cipher layer;
/// false when mbedTLS refuses (wrong length, bad pad bytes).
bool Crypt(mbedtls_operation_t operation, const std::uint8_t* input, std::size_t size, const Bytes& key,
           const Bytes& iv, Bytes& out) {
  const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_192_CBC);
  if (!info) return false;
  mbedtls_cipher_context_t ctx;
  mbedtls_cipher_init(&ctx);
  out.assign(size + kBlock, 0);
  std::size_t written = 0;
  bool ok = mbedtls_cipher_setup(&ctx, info) == 0 &&
            mbedtls_cipher_setkey(&ctx, key.data(), static_cast<int>(key.size() * 8), operation) == 0 &&
            mbedtls_cipher_set_padding_mode(&ctx, MBEDTLS_PADDING_PKCS7) == 0 &&
            mbedtls_cipher_crypt(&ctx, iv.data(), iv.size(), input, size, out.data(), &written) == 0;
  mbedtls_cipher_free(&ctx);
  if (!ok) return false;
  out.resize(written);
  return true;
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
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      AppendReplacement(out);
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
    i = j;
  }
  return out;
}

}  // namespace FILE_LOCAL
}  // namespace

DataEncryptCtrl::DataEncryptCtrl(std::string key_, std::string iv_) : key(std::move(key_)), IV(std::move(iv_)) {
  if (key.size() != kKeySize) throw std::invalid_argument("save key must be 24 bytes");
  if (IV.size() != kIvSize) throw std::invalid_argument("save IV must be 16 bytes");
}

void DataEncryptCtrl::Start() {
  if (!Singleton<DataEncryptCtrl>::RegisterSurviving(*this)) return;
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
  KeepLargerResult saved =
      SaveKeepingLarger(PathOf(fileName), PathOf(lockFileName), value, NumberCodecFor(maxValue), kMaxFileBytes);
  const std::string keptName = std::filesystem::path(saved.keptAs).filename().string();
  if (!saved.keptAs.empty())
    Log::Warning(fileName + " could not be read (" + saved.found.why + "); kept as " + keptName + " and replaced");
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
  codec.encode = [this](std::int64_t value) {
    return NrbfByteArray::Encode(Encrypt(std::to_string(value), FILE_LOCAL::BytesOf(key), FILE_LOCAL::BytesOf(IV)));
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
  if (!FILE_LOCAL::Crypt(MBEDTLS_ENCRYPT,
             reinterpret_cast<const std::uint8_t*>(plainText.data()), plainText.size(), Key, IV, out))
    throw std::runtime_error("encryption failed");
  return out;
}

std::optional<std::string> DataEncryptCtrl::Decrypt(const Bytes& cipherText, const Bytes& Key, const Bytes& IV) {
  if (Key.size() != kKeySize || IV.size() != kIvSize) return std::nullopt;
  if (cipherText.empty() || cipherText.size() % FILE_LOCAL::kBlock != 0) return std::nullopt;
  Bytes plain;
  if (!FILE_LOCAL::Crypt(MBEDTLS_DECRYPT, cipherText.data(), cipherText.size(), Key, IV, plain)) return std::nullopt;
  return FILE_LOCAL::DecodeUtf8(plain);
}

std::string DataEncryptCtrl::PathOf(const std::string& fileName) const {
  return world().device().dataDirectory() + "/" + fileName;
}

void DataEncryptCtrl::StoreDataToFile(const std::string& fileName, const std::string& rawData) const {
  if (key.size() != kKeySize || IV.size() != kIvSize)
    throw std::runtime_error("cannot write " + fileName + ": the save store has no key");
  const Bytes stream = NrbfByteArray::Encode(Encrypt(rawData, FILE_LOCAL::BytesOf(key), FILE_LOCAL::BytesOf(IV)));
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
  std::optional<Bytes> cipherText = NrbfByteArray::Decode(stream);
  if (!cipherText) return std::nullopt;
  return Decrypt(*cipherText, FILE_LOCAL::BytesOf(key), FILE_LOCAL::BytesOf(IV));
}

}  // namespace updraft

#pragma once
// DataEncryptCtrl, the save store: keeps the best score on the device between
// launches, as AES-192-CBC cipher text (PKCS #7 pad bytes) inside an
// NrbfByteArray container, in the world's data directory. One object that
// survives scene loads, reached through `instance`.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/file_io.h"
#include "engine/core/keep_larger_save.h"

namespace updraft {

class DataEncryptCtrl : public Behaviour {
 public:
  /// The cosmetics record, stored as compact JSON with its fields in this order.
  struct PlayerData {
    std::string highScore;
    std::string playerSelectedAvatar;
    std::string playerSelectedColor;
  };

  /// Bytes of the AES key and of the initialisation vector.
  static constexpr std::size_t kKeySize = 24;
  static constexpr std::size_t kIvSize = 16;

  /// The surviving save store, or nullptr. Cleared when that store is destroyed.
  static inline DataEncryptCtrl* instance = nullptr;

  /// A store without a key: every write fails and every read gives nothing.
  DataEncryptCtrl() = default;
  /// A store that encrypts with `key` (24 bytes) and `iv` (16 bytes). They
  /// must never change once files have been written with them.
  /// Throws std::invalid_argument when a length is wrong.
  DataEncryptCtrl(std::string key, std::string iv);

  /// The largest best a run can reach: the score counter saturates there.
  static constexpr std::int64_t kMaxBestScore = std::numeric_limits<std::int32_t>::max();
  /// The lock file in the data directory under which every monotonic save
  /// (the best score, other records kept with StoreLargerNumber) decides.
  static inline const std::string lockFileName = "saves.lock";

  /// Stores the best score `highscore` (decimal text, a valid best: see
  /// ParseBest) in "PL_DATA.dat", unless the file already holds a larger one:
  /// see StoreLargerNumber. Throws std::invalid_argument for a text that is no
  /// valid best, std::runtime_error when it cannot be written (the previous
  /// file is then left as it was).
  void StoreHighScore(const std::string& highscore);
  /// StoreHighScore of a number; returns the best the file holds afterwards
  /// (larger than `score` when another copy of the game saved a larger one).
  std::int64_t StoreBestScore(std::int64_t score);
  /// The monotonic save: under an exclusive lock on lockFileName, reads the
  /// encrypted number in `fileName`, and writes `value` (0 to `maxValue`)
  /// atomically only when it is larger or the file holds no valid number. A
  /// file that holds none is first kept aside (KeepDamagedFile) with one
  /// warning, so the player's data are never destroyed. Returns the value the
  /// file holds afterwards; throws std::runtime_error when nothing could be
  /// written, std::invalid_argument for a value out of range.
  std::int64_t StoreLargerNumber(const std::string& fileName, std::int64_t value, std::int64_t maxValue);
  /// The stored best-score text, or nothing when there is no readable file.
  std::optional<std::string> FetchHighScoreData() const;
  /// What "PL_DATA.dat" holds: no file, a valid best, or damage (a file that
  /// cannot be read, decrypted, or holds no valid best).
  StoredNumber ReadBestScore() const;
  /// The same of a best-score file at `path` (another copy's, to merge).
  StoredNumber ReadBestScoreFrom(const std::string& path) const;
  /// Moves a damaged "PL_DATA.dat" aside (under the lock, after reading it
  /// again) with one warning; the best then reads as none. Returns where it
  /// was kept, or nothing when the file is not damaged (or cannot be moved).
  std::optional<std::string> KeepDamagedBestScore();
  /// `text` as a valid best: a decimal integer from 0 to kMaxBestScore, white
  /// space around it and a '+' allowed; nothing for anything else ("", "abc",
  /// "-7", 99999999999).
  static std::optional<std::int64_t> ParseBest(const std::string& text, std::int64_t maxValue = kMaxBestScore);
  /// Writes the fixed cosmetics record {"23", "circle", ""} to "IN_APP_DAT.dat".
  /// Throws std::runtime_error as StoreHighScore. Nothing reads that file.
  void StoreInAppCosmeticsData();

  /// Compact JSON of `data`, fields in declaration order, no white space.
  static std::string ToJson(const PlayerData& data);

  /// AES-CBC with PKCS #7 pad bytes of the bytes of `plainText` (UTF-8) under
  /// `Key` (24 bytes) and `IV` (16 bytes): 16 * (size / 16 + 1) bytes.
  /// Throws std::invalid_argument on a wrong key or IV length.
  static Bytes Encrypt(std::string_view plainText, const Bytes& Key, const Bytes& IV);
  /// The text that `cipherText` decrypts to, pad bytes removed, decoded as
  /// UTF-8 (a leading byte-order mark skipped, invalid sequences replaced by
  /// U+FFFD); nothing when the length is no positive multiple of 16, the pad
  /// bytes are wrong, or the key or IV has the wrong length.
  static std::optional<std::string> Decrypt(const Bytes& cipherText, const Bytes& Key, const Bytes& IV);

 protected:
  /// Registers the first store as `instance` and keeps it across scene loads,
  /// and removes the temporaries of writes that were killed mid-way; a later
  /// copy destroys its own object.
  void Start() override;
  void OnDestroy() override;

 private:
  /// Encrypts `rawData` into `fileName` in the data directory, atomically.
  /// Throws std::runtime_error on any failure.
  void StoreDataToFile(const std::string& fileName, const std::string& rawData) const;
  /// The text stored in `filename`, or nothing on any failure.
  std::optional<std::string> FetchDataFromFile(const std::string& filename) const;
  /// Bytes of an encrypted number and back, for the monotonic saves.
  NumberCodec NumberCodecFor(std::int64_t maxValue) const;
  std::optional<std::string> DecryptStream(const Bytes& stream) const;
  std::string PathOf(const std::string& fileName) const;
  void PathInto(const std::string& fileName, std::string& path) const;

  /// Largest file either reader accepts: a real one is 44 or 108 bytes.
  static constexpr std::size_t kMaxFileBytes = 4096;

  static inline const std::string playerDataFileName = "PL_DATA.dat";
  static inline const std::string inAppDataFileName = "IN_APP_DAT.dat";

  std::string key;
  std::string IV;
  Bytes keyBytes_, ivBytes_;
  /// The buffers of the saves, reused: a new best saved in play allocates nothing.
  struct Room {
    SaveRoom file;
    Bytes plain, cipher;
    std::string path, lockPath;
  };
  mutable Room room_;
};

}  // namespace updraft

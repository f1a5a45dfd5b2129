#include "game/flow/data_encrypt_ctrl.h"

#include <gtest/gtest.h>
#include <mbedtls/cipher.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/flow/nrbf_byte_array.h"
#include "tests/game/flow/flow_test_support.h"

namespace updraft {
namespace {
namespace FILE_LOCAL {

using testing_flow::BytesOf;
using testing_flow::ShippedSettings;
using testing_flow::TempDir;

/// One AES-192-CBC block under the shipped key with no padding added, so the
/// test controls the plain bytes that decryption checks as pad bytes.
Bytes EncryptRawBlock(const std::string& block) {
  const std::string& key = ShippedSettings().saveKey;
  const std::string& iv = ShippedSettings().saveIv;
  mbedtls_cipher_context_t ctx;
  mbedtls_cipher_init(&ctx);
  // The cipher call wants room for the input plus one block, here 16 + 16, though it reports 16
  // bytes written.
  Bytes out(32);
  std::size_t n = 0;
  // The chain stops at the first step that fails. The context is freed afterwards in either case,
  // so a failed step leaks nothing.
  const bool ok =
      mbedtls_cipher_setup(&ctx, mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_192_CBC)) == 0 &&
      mbedtls_cipher_setkey(&ctx, reinterpret_cast<const unsigned char*>(key.data()), 192, MBEDTLS_ENCRYPT) == 0 &&
      mbedtls_cipher_set_padding_mode(&ctx, MBEDTLS_PADDING_NONE) == 0 &&
      mbedtls_cipher_crypt(&ctx, reinterpret_cast<const unsigned char*>(iv.data()), iv.size(),
                           reinterpret_cast<const unsigned char*>(block.data()), block.size(), out.data(), &n) == 0;
  mbedtls_cipher_free(&ctx);
  EXPECT_TRUE(ok) << "a raw block must be exactly 16 bytes";
  out.resize(n);
  return out;
}

/// A world with one started save store using the shipped key.
class SaveStoreTest : public ::testing::Test {
 protected:
  // The world is built from the directory's path, so `dir` has to stay declared before `world`;
  // members are initialized in the order of declaration.
  SaveStoreTest() : world(WorldSettings{.dataDirectory = dir.path()}) {
    GameObject& object = world.CreateGameObject("Save Store");
    store = &object.AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv);
    world.RunFrames(1);
  }

  // Goes around the store and replaces the whole file, which lets a test put arbitrary bytes where
  // the store will read.
  void WriteRaw(const std::string& name, const Bytes& bytes) {
    std::ofstream out(dir.File(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file reads as no bytes, so it shows up as a failed size or content check in the
  // tests.
  Bytes ReadRaw(const std::string& name) { return ReadFileBytes(dir.File(name)).value_or(Bytes{}); }

  TempDir dir;
  World world;
  DataEncryptCtrl* store = nullptr;
};

TEST_F(SaveStoreTest, RegistersAndSurvivesSceneLoads) {
  EXPECT_EQ(DataEncryptCtrl::instance, store);
  EXPECT_EQ(store->gameObject().sceneId(), World::kPersistentScene);
}

// The copy removes its own game object once it starts and finds an instance registered. The first
// store, with its key, stays in use.
TEST_F(SaveStoreTest, LaterCopyDestroysItselfAndKeepsTheFirst) {
  GameObject& copy = world.CreateGameObject("Save Store");
  copy.AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv);
  Ref<GameObject> copyRef(copy);
  world.RunFrames(1);
  EXPECT_FALSE(copyRef);
  EXPECT_EQ(DataEncryptCtrl::instance, store);
}

TEST_F(SaveStoreTest, InstanceIsClearedWhenTheStoreIsDestroyed) {
  world.Destroy(store->gameObject());
  world.RunFrames(1);
  EXPECT_EQ(DataEncryptCtrl::instance, nullptr);
}

TEST_F(SaveStoreTest, ScoreOfSevenRoundTrips) {
  store->StoreHighScore("7");
  EXPECT_EQ(store->FetchHighScoreData(), "7");
  // 27 header bytes, one 16-byte cipher block and the end byte make 44.
  EXPECT_EQ(ReadRaw("PL_DATA.dat").size(), 44u);
}

// Three characters pad to a single block. The length of the cipher text is stored at byte 22, here
// 0x10 for 16 bytes.
TEST_F(SaveStoreTest, FileLayoutOfScore123) {
  store->StoreHighScore("123");
  const Bytes file = ReadRaw("PL_DATA.dat");
  ASSERT_EQ(file.size(), 44u);
  const Bytes header = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00,
                        0x00, 0x00, 0x00, 0x0F, 0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x02};
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 27), header);
  EXPECT_EQ(file[43], 0x0B);
}

// Checks the bytes against an AES implementation we did not write.
TEST_F(SaveStoreTest, OpensslDecryptsTheStoredCipherText) {
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
  store->StoreHighScore("123");
  const Bytes file = ReadRaw("PL_DATA.dat");
  ASSERT_EQ(file.size(), 44u);
  // Cuts out the 16 cipher bytes between header and end byte, since the command line tool knows
  // nothing of the wrapping.
  WriteRaw("cipher.bin", Bytes(file.begin() + 27, file.begin() + 43));
  auto hex = [](const std::string& s) {
    std::string out;
    char buf[3];
    // The unsigned type matters: a negative char would be widened with its sign and print as more
    // than two digits, which the three-byte buffer can't hold.
    for (unsigned char c : s) {
      std::snprintf(buf, sizeof buf, "%02x", c);
      out += buf;
    }
    return out;
  };
  const std::string command = "openssl enc -d -aes-192-cbc -K " + hex(ShippedSettings().saveKey) + " -iv " +
                              hex(ShippedSettings().saveIv) + " -in '" + dir.File("cipher.bin") + "' -out '" +
                              dir.File("plain.txt") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const Bytes plain = ReadRaw("plain.txt");
  EXPECT_EQ(std::string(plain.begin(), plain.end()), "123");
}

// PKCS#7 padding adds 1 to 16 bytes, so the cipher length is (plain / 16 + 1) * 16 in whole
// numbers. 15 gives 16, but 16 already fills its block and needs another one, giving 32.
TEST(SaveStoreCipher, CipherTextLengthIsWholeBlocksPlusPadding) {
  const Bytes key = BytesOf(ShippedSettings().saveKey), iv = BytesOf(ShippedSettings().saveIv);
  const struct {
    std::size_t plain, cipher;
  } cases[] = {{0, 16}, {1, 16}, {11, 16}, {15, 16}, {16, 32}, {17, 32}, {75, 80}};
  for (const auto& c : cases) {
    const std::string text(c.plain, 'x');
    const Bytes cipher = DataEncryptCtrl::Encrypt(text, key, iv);
    EXPECT_EQ(cipher.size(), c.cipher) << c.plain;
    EXPECT_EQ(DataEncryptCtrl::Decrypt(cipher, key, iv), text) << c.plain;
  }
}

TEST(SaveStoreCipher, DecodesUtf8LikeTheFormatAsks) {
  const Bytes key = BytesOf(ShippedSettings().saveKey), iv = BytesOf(ShippedSettings().saveIv);
  // A leading byte-order mark is dropped; invalid sequences read as U+FFFD.
  EXPECT_EQ(DataEncryptCtrl::Decrypt(DataEncryptCtrl::Encrypt("\xEF\xBB\xBF" "42", key, iv), key, iv), "42");
  // The literals are split because a hex escape takes in as many hex digits as follow; written
  // together, the 2 would become part of the escape.
  EXPECT_EQ(DataEncryptCtrl::Decrypt(DataEncryptCtrl::Encrypt("4\xFF" "2", key, iv), key, iv), "4\xEF\xBF\xBD" "2");
  EXPECT_EQ(DataEncryptCtrl::Decrypt(DataEncryptCtrl::Encrypt("\xC3\xA9", key, iv), key, iv), "\xC3\xA9");
  // The two bytes begin a three-byte character that never ends. They are replaced together by one
  // U+FFFD, not by one for each byte.
  EXPECT_EQ(DataEncryptCtrl::Decrypt(DataEncryptCtrl::Encrypt("a\xE2\x82", key, iv), key, iv), "a\xEF\xBF\xBD");
}

// Field order and the absence of spaces are part of the stored form, and empty fields are still
// written.
TEST_F(SaveStoreTest, CosmeticsRecordIsCompactJsonInFieldOrder) {
  EXPECT_EQ(DataEncryptCtrl::ToJson({"23", "circle", ""}),
            R"({"highScore":"23","playerSelectedAvatar":"circle","playerSelectedColor":""})");
  store->StoreInAppCosmeticsData();
  const Bytes file = ReadRaw("IN_APP_DAT.dat");
  // 27 + 80 + 1 bytes. A cipher length of 80 means a record of 64 to 79 bytes before padding; the
  // sample above has 75.
  ASSERT_EQ(file.size(), 108u);
  EXPECT_EQ(file[22], 80);
}

// The missing file is an ordinary case, as on a first run: no value and no exception.
TEST_F(SaveStoreTest, MissingFileReadsAsNothing) { EXPECT_EQ(store->FetchHighScoreData(), std::nullopt); }

// Collects many damaged forms of one good file and expects each to read as no value, without an
// exception. The forms are ordered by the layer that has to notice them: the wrapping, then the
// cipher length, then the padding.
TEST_F(SaveStoreTest, UnreadableFilesReadAsNothing) {
  store->StoreHighScore("123");
  const Bytes good = ReadRaw("PL_DATA.dat");
  ASSERT_TRUE(store->FetchHighScoreData());

  std::vector<std::pair<std::string, Bytes>> bad;
  // Covers cut lengths from 0 to 43, so a file that ends inside the header, the cipher text or
  // just before the end byte is refused.
  for (std::size_t n = 0; n < good.size(); ++n) bad.push_back({"cut to " + std::to_string(n), Bytes(good.begin(), good.begin() + n)});
  for (std::size_t i = 0; i < 27; ++i) {
    Bytes b = good;
    // Flips a single bit. No header byte may be ignored by the reader, since each of the 27
    // changes must lead to a refusal.
    b[i] ^= 0x40;
    bad.push_back({"header byte " + std::to_string(i), b});
  }
  {
    Bytes b = good;
    b.back() = 0x0A;
    bad.push_back({"no message end", b});
  }
  {
    Bytes b = good;
    b.push_back(0x0B);
    bad.push_back({"trailing byte", b});
  }
  {
    // Length and size agree, but 17 bytes are no whole number of blocks.
    Bytes b = NrbfByteArray::Encode(Bytes(17, 0x33));
    bad.push_back({"cipher text not a multiple of 16", b});
  }
  {
    // Encrypting an empty text still gives 16 bytes, so an array of length 0 can't come from the
    // store.
    bad.push_back({"empty array", NrbfByteArray::Encode({})});
  }
  // Blocks that decrypt under the right key to plain bytes whose pad bytes are wrong.
  const std::pair<const char*, std::string> badPads[] = {
      {"pad byte 0", std::string("123") + std::string(13, '\0')},
      {"pad byte 17", std::string("123") + std::string(12, 'x') + "\x11"},
      {"pad bytes disagree", std::string("123") + std::string(9, 'x') + "\x04\x04\x05\x04"},
  };
  // The same helper with correct pad bytes reads back, so the cases below fail on the pad bytes alone.
  WriteRaw("PL_DATA.dat", NrbfByteArray::Encode(EncryptRawBlock(std::string("123") + std::string(13, '\x0D'))));
  EXPECT_EQ(store->FetchHighScoreData(), "123");
  for (const auto& [what, block] : badPads) bad.push_back({what, NrbfByteArray::Encode(EncryptRawBlock(block))});
  {
    // Of the lengths the cipher asks for, 24 and 16 bytes, so the file is well formed throughout
    // and the failure comes from decrypting with a different key. All inputs are fixed, so the
    // outcome doesn't vary between runs.
    const Bytes key = BytesOf(std::string(24, 'k')), iv = BytesOf(std::string(16, 'v'));
    bad.push_back({"another key", NrbfByteArray::Encode(DataEncryptCtrl::Encrypt("123", key, iv))});
  }
  bad.push_back({"garbage", BytesOf("this is not a save file at all, just text")});

  for (const auto& [what, bytes] : bad) {
    WriteRaw("PL_DATA.dat", bytes);
    EXPECT_EQ(store->FetchHighScoreData(), std::nullopt) << what;
  }
}

// The new content is prepared under another name and takes the old file's place by a rename. A
// failure at the rename therefore leaves 41 readable, and the caller learns of it through the
// exception.
TEST_F(SaveStoreTest, InterruptedWriteKeepsThePreviousScoreAndReportsTheError) {
  store->StoreHighScore("41");
  // Arms one failure only; the later write of 43 goes through.
  FailNextAtomicWriteForTesting(AtomicWriteStage::Rename);
  EXPECT_THROW(store->StoreHighScore("42"), std::runtime_error);
  EXPECT_EQ(store->FetchHighScoreData(), "41");
  store->StoreHighScore("43");
  EXPECT_EQ(store->FetchHighScoreData(), "43");
}

TEST_F(SaveStoreTest, ADamagedFileIsKeptBesideBeforeTheFirstOverwrite) {
  store->StoreHighScore("123");
  const Bytes good = ReadRaw("PL_DATA.dat");
  const Bytes key = BytesOf(ShippedSettings().saveKey), iv = BytesOf(ShippedSettings().saveIv);
  auto decrypting = [&](const std::string& text) { return NrbfByteArray::Encode(DataEncryptCtrl::Encrypt(text, key, iv)); };
  const std::pair<const char*, Bytes> damage[] = {
      {"cut short", Bytes(good.begin(), good.begin() + 30)},
      {"empty", Bytes{}},
      {"garbage", BytesOf("not a save file")},
      {"another key", NrbfByteArray::Encode(DataEncryptCtrl::Encrypt("900", BytesOf(std::string(24, 'k')),
                                                                     BytesOf(std::string(16, 'v'))))},
      // Damage that still decrypts with valid pad bytes but holds no best.
      {"decrypts to letters", decrypting("abc")},
      {"decrypts to nothing", decrypting("")},
      {"decrypts to a negative", decrypting("-7")},
      {"decrypts to more than a run can reach", decrypting("99999999999")},
  };
  int generation = 0;
  for (const auto& [what, bytes] : damage) {
    ++generation;
    WriteRaw("PL_DATA.dat", bytes);
    EXPECT_EQ(store->ReadBestScore().state, StoredNumber::State::Damaged) << what;
    ScopedLogCapture log;
    store->StoreHighScore("7");
    // Each damage is kept under a name of its own: none replaces an earlier copy.
    const std::string kept = std::filesystem::path(DamagedCopyName(dir.File("PL_DATA.dat"), generation)).filename();
    EXPECT_EQ(ReadRaw(kept), bytes) << what;
    EXPECT_EQ(store->FetchHighScoreData(), "7") << what;
    ASSERT_EQ(log.lines().size(), 1u) << what;
    EXPECT_NE(log.lines()[0].text.find("PL_DATA.dat could not be read"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("kept as " + kept + " and replaced"), std::string::npos) << log.lines()[0].text;
    // A sound file is replaced as always, and the kept copy stays.
    store->StoreHighScore("8");
    EXPECT_EQ(ReadRaw(kept), bytes) << what;
    EXPECT_EQ(log.lines().size(), 1u) << what;
  }
  EXPECT_EQ(ReadRaw("PL_DATA.dat.damaged"), damage[0].second);
}

TEST_F(SaveStoreTest, OnlyDecimalBestsFromZeroToTheLargestScoreAreValid) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"0", 0},   {"123", 123},       {" 42\n", 42},           {"+5", 5},         {"2147483647", 2147483647},
      {"", {}},   {"abc", {}},        {"-7", {}},              {"-0", {}},        {"2147483648", {}},
      {"99999999999", {}}, {"0x10", {}}, {"1e3", {}},          {"4\xEF\xBF\xBD" "2", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(DataEncryptCtrl::ParseBest(text), want) << '"' << text << '"';
  EXPECT_THROW(store->StoreHighScore("-7"), std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(dir.File("PL_DATA.dat")));
}

// Copy B read best 3 when it started; copy A then saved 100; B ends a run of 5.
TEST_F(SaveStoreTest, AStaleCopyOfTheGameNeverLowersTheBest) {
  store->StoreHighScore("3");
  World other(WorldSettings{.dataDirectory = dir.path()});
  auto& copyA = other.CreateGameObject("Save Store").AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey,
                                                                                   ShippedSettings().saveIv);
  EXPECT_EQ(copyA.StoreBestScore(100), 100);
  EXPECT_EQ(store->StoreBestScore(5), 100);
  EXPECT_EQ(store->FetchHighScoreData(), "100");
  EXPECT_EQ(store->StoreBestScore(101), 101);
  EXPECT_EQ(copyA.FetchHighScoreData(), "101");
  EXPECT_TRUE(std::filesystem::exists(dir.File(DataEncryptCtrl::lockFileName)));
}

TEST_F(SaveStoreTest, AHugeFileIsNotReadAndIsKeptWhole) {
  WriteRaw("PL_DATA.dat", BytesOf("x"));
  // Grows the file to 4 GiB without writing the data, so the test stays fast where the file system
  // supports sparse files.
  std::filesystem::resize_file(dir.File("PL_DATA.dat"), 4ull << 30);  // sparse
  EXPECT_EQ(store->FetchHighScoreData(), std::nullopt);
  ScopedLogCapture log;
  store->StoreHighScore("12");
  // The full size shows that the file was kept as it was, not cut to a part that had been read.
  EXPECT_EQ(std::filesystem::file_size(dir.File("PL_DATA.dat.damaged")), 4ull << 30);
  EXPECT_EQ(store->FetchHighScoreData(), "12");
}

TEST(SaveStoreStart, TemporariesOfKilledWritesAreRemoved) {
  TempDir dir;
  // Both names begin with one of the store's file names followed by .tmp, with or without a
  // suffix. Each stream is a temporary object, so the file is written and closed before the world
  // starts.
  for (const char* name : {"PL_DATA.dat.tmp-k1ll3d", "IN_APP_DAT.dat.tmp"}) std::ofstream(dir.File(name)) << "half";
  std::ofstream(dir.File("notes.txt")) << "not ours";
  World world(WorldSettings{.dataDirectory = dir.path()});
  world.CreateGameObject("Save Store").AddComponent<DataEncryptCtrl>(ShippedSettings().saveKey, ShippedSettings().saveIv);
  world.RunFrames(1);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  // The store's start removes its own leftovers and must not touch other files in the directory.
  EXPECT_EQ(names, std::vector<std::string>{"notes.txt"});
}

// One byte too few for the key and one too many for the initialization vector. The constructor
// checks both, so a store with unusable lengths never comes into being.
TEST(SaveStoreKey, WrongLengthsAreRefused) {
  EXPECT_THROW(DataEncryptCtrl(std::string(23, 'k'), std::string(16, 'v')), std::invalid_argument);
  EXPECT_THROW(DataEncryptCtrl(std::string(24, 'k'), std::string(17, 'v')), std::invalid_argument);
}

// A store built without arguments can be created and started. Writing must throw, since returning
// quietly would lose the score, while reading just gives no value.
TEST(SaveStoreKey, StoreWithoutKeyFailsLoudlyAndReadsNothing) {
  TempDir dir;
  World world(WorldSettings{.dataDirectory = dir.path()});
  auto& store = world.CreateGameObject("Save Store").AddComponent<DataEncryptCtrl>();
  EXPECT_THROW(store.StoreHighScore("5"), std::runtime_error);
  EXPECT_EQ(store.FetchHighScoreData(), std::nullopt);
}

}  // namespace FILE_LOCAL
}  // namespace
}  // namespace updraft

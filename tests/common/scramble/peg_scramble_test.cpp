/*
 * Checks the scrambling of model files, which puts a header before the text and makes the body
 * unreadable. The key is worked out from the header, so unscrambling needs nothing but the data.
 * Both directions work inside the caller's buffer and return the new length. A key of 0 means the
 * data carries no valid header, which is how images and plain texts pass through unchanged. A
 * second form without a header is its own inverse.
 */
#include "common/scramble/peg_scramble.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/text/random15.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

std::string fixture(const std::string& name) {
  return std::string(KOBU_TEST_DATA_DIR) + "/scramble/" + name;
}

// A missing fixture is recorded as a failure and read as empty text, so the test goes on.
std::string read_fixture(const std::string& name) {
  auto body = platform::read_file(fixture(name));
  EXPECT_TRUE(body) << name;
  return body.value_or("");
}

// The text scrambled in a buffer with room to spare.
std::string scrambled(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  // Scrambling happens in place, so the buffer needs room for the header and a closing NUL beyond
  // the text.
  buffer.resize(text.size() + kPegHeaderSize + 1);
  int n = peg_scramble(buffer.data(), static_cast<int>(text.size()), static_cast<int>(buffer.size()));
  EXPECT_EQ(n, static_cast<int>(text.size()) + kPegHeaderSize);
  EXPECT_EQ(buffer[static_cast<std::size_t>(n)], '\0');
  return std::string(buffer.data(), static_cast<std::size_t>(n));
}

TEST(Scramble, ModelFileRoundTripComparedWithCmp) {
  test_support::TempDir dir;
  const std::string model = read_fixture("model.fig");
  std::string data = scrambled(model);
  EXPECT_EQ(data.find(model.substr(0, 8)), std::string::npos);  // no longer readable
  EXPECT_EQ(data.find('\0', kPegHeaderSize), std::string::npos);  // the scrambled body holds no NUL
  auto stored = dir.path() / "model.peg";
  ASSERT_TRUE(platform::write_file_atomic(stored, data));

  std::string back = platform::read_file(stored).value();
  back.push_back('\0');
  // The size argument counts the extra byte added above for the closing NUL, while the length
  // argument leaves it out.
  int n = peg_unscramble(back.data(), static_cast<int>(back.size()), static_cast<int>(back.size()) - 1);
  ASSERT_EQ(n, static_cast<int>(model.size()));
  EXPECT_EQ(back[static_cast<std::size_t>(n)], '\0');
  auto restored = dir.path() / "restored.fig";
  ASSERT_TRUE(platform::write_file_atomic(restored, back.substr(0, static_cast<std::size_t>(n))));
  auto cmp = test_support::run_program({"cmp", fixture("model.fig"), restored.string()});
  ASSERT_TRUE(cmp);
  EXPECT_EQ(cmp->exit_code, 0) << cmp->out;

  // -1 takes the buffer's own size.
  std::string again = data;
  EXPECT_EQ(peg_unscramble(again.data(), static_cast<int>(again.size())), static_cast<int>(model.size()));
  // The string itself does not shrink, so only its first part holds the restored text.
  EXPECT_EQ(again.substr(0, model.size()), model);
}

TEST(Scramble, EveryHeaderYieldsAKeyAndScramblingTwiceChangesNothing) {
  std::set<int> keys;
  for (unsigned seed = 0; seed < 64; ++seed) {
    // The header is drawn from the seeded generator, so different seeds can give different keys; 0
    // is ruled out because it stands for unscrambled data.
    random15_seed(seed);
    std::string data = scrambled("abc");
    int key = peg_header_key(data.data(), static_cast<int>(data.size()));
    ASSERT_NE(key, 0);
    keys.insert(key);
    std::vector<char> buffer(data.begin(), data.end());
    // The spare 40 bytes show that the second call leaves the data alone because of its header,
    // not for lack of room.
    buffer.resize(data.size() + 40);
    EXPECT_EQ(peg_scramble(buffer.data(), static_cast<int>(data.size()), static_cast<int>(buffer.size())),
              static_cast<int>(data.size()));
    EXPECT_EQ(std::string(buffer.data(), data.size()), data);
  }
  EXPECT_GT(keys.size(), 1u);
}

TEST(Scramble, ImagesAndPlainTextsAreNotScrambled) {
  for (const char* name : {"tile.bmp", "tile.png", "tile.jpg", "tile.gif", "model.fig"}) {
    std::string data = read_fixture(name);
    // Enough bytes must be present for the header's content to be judged, not just its length.
    ASSERT_GE(data.size(), 16u) << name;
    std::string before = data;
    EXPECT_EQ(peg_header_key(data.data(), static_cast<int>(data.size())), 0) << name;
    EXPECT_EQ(peg_unscramble(data.data(), static_cast<int>(data.size())), -1) << name;
    EXPECT_EQ(data, before) << name;
  }
}

TEST(Scramble, ShortBuffersAndBrokenHeaders) {
  std::string data = scrambled("x");
  for (int n = 0; n < kPegHeaderSize; ++n) EXPECT_EQ(peg_header_key(data.data(), n), 0);
  // Data shorter than a header gets its own length back, here 10, whereas longer data without a
  // valid header gives -1.
  EXPECT_EQ(peg_unscramble(data.data(), static_cast<int>(data.size()), 10), 10);
  EXPECT_EQ(peg_header_key(nullptr, 20), 0);

  std::string bad_letter = data;
  // One wrong byte in the header is enough to reject it.
  bad_letter[5] = 'Q';
  EXPECT_EQ(peg_header_key(bad_letter.data(), 17), 0);
  std::string bad_turn = data;
  bad_turn[7] = 9;
  EXPECT_EQ(peg_header_key(bad_turn.data(), 17), 0);

  char no_room[8] = "abc";
  // Too small a buffer is noticed before anything is written, so the text survives.
  EXPECT_EQ(peg_scramble(no_room, 3, sizeof no_room), -1);
  EXPECT_STREQ(no_room, "abc");

  int codes[2] = {9, 9};
  EXPECT_EQ(peg_letter_code('G', codes, 0), 1);
  EXPECT_GE(codes[0], 0);
  // The return value is 1 for an unknown letter too; the -1 stored in the chosen slot is what
  // marks it.
  EXPECT_EQ(peg_letter_code('q', codes, 1), 1);
  EXPECT_EQ(codes[1], -1);
}

TEST(Scramble, WholeFileFormAndPaths) {
  std::string text = read_fixture("model.fig");
  std::string data = text;
  EXPECT_EQ(peg_xor_fixed(data.data(), static_cast<int>(data.size())), static_cast<int>(data.size()));
  EXPECT_NE(data, text);
  EXPECT_EQ(data.find('\0'), std::string::npos);
  peg_xor_fixed(data.data(), static_cast<int>(data.size()));
  EXPECT_EQ(data, text);

  struct Case {
    const char* path;
    int expected;
  };
  // Only the last extension counts, in either case. In the double-byte row the second byte equals
  // a backslash but must not be read as a folder separator.
  const Case cases[] = {
      {"C:\\data\\model.PEG", 1}, {"model.peg", 1},  {"a.peg.fig", 0},
      {"dir.peg\\model", 0},      {"model.pegs", 0}, {"\x83\x5C.peg", 1},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(peg_is_peg_path(c.path), c.expected) << c.path;
}

}  // namespace

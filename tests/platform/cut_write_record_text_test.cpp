/*
 * Checks how the record of a cut write is read from text and written back. A record is a run of
 * NUL-terminated fields whose first names its form; the helpers build such texts by hand, so the
 * reader is tested against literal layouts and not only against its own writer. The current form
 * must survive a round trip byte for byte, the three earlier forms must still be read, and a text
 * that is cut short, extended or of an unknown form must give no record.
 */
#include "platform/cut_write_record_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field ends in a NUL, the last included, and an empty value still leaves its NUL. An absent
// generation or birth therefore keeps its place among the fields.
std::string fields(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& value : values) text += value + '\0';
  return text;
}

const std::string kDigest(64, 'a');

// A record of the current form, its inode, generation and birth as given.
std::string current(const std::string& inode, const std::string& generation, const std::string& birth) {
  return fields({"kobu cut write 4", "u0123abcd", inode, generation, birth, "/m/parts/p.fig", "300", "420", kDigest,
                 kDigest});
}

// A number is read only in the one form it is written in, so that a
// record read writes back as its own text; anything else is no record.
TEST(CutWriteRecordText, NumbersReadOnlyInTheirPlainForm) {
  struct Case {
    std::string inode, generation, birth;
    bool read;
  };
  const Case cases[] = {
      {"12", "7", "-1601720854", true}, {"0", "0", "0", true},   {"012", "7", "5", false},
      {"12", "07", "5", false},         {"12", "7", "-05", false}, {"12", "7", "-0", false},
      {"12", "", "", true},             {"+12", "7", "5", false}, {"12", "7", "5x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inode + " " + c.generation + " " + c.birth);
    const std::string text = current(c.inode, c.generation, c.birth);
    const auto record = platform::read_cut_write_record(text);
    EXPECT_EQ(record.has_value(), c.read);
    if (record) {
      // Refusing "012", "-0" or "+12" is what makes this hold: read as numbers, they would be
      // written back as "12", "0" and "12", a different text.
      EXPECT_EQ(platform::cut_write_record_text(*record), text);
    }
  }
}

TEST(CutWriteRecordText, EarlierFormsReadAndOthersRefused) {
  const auto first = platform::read_cut_write_record(fields({"kobu cut write 1", "/m/p.fig", "/m/.p.fig.kobu-old-x",
                                                             "/m/.p.fig.kobu-new-x", "300", "420"}));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->form, platform::CutWriteRecordForm::kPathsAndSizes);
  // The first form carries paths and sizes but no digests, so there is no hash to prove a copy by.
  EXPECT_FALSE(first->old_hash);
  const auto second = platform::read_cut_write_record(fields({"kobu cut write 2", "d1", "5", "", "", "/m/p.fig",
                                                              "/m/o", "/m/n", "300", "420", kDigest, kDigest}));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->form, platform::CutWriteRecordForm::kCopiesBeside);
  EXPECT_EQ(second->new_text, "/m/n");
  EXPECT_EQ(platform::digest_algorithm(second->form), platform::DigestAlgorithm::kSha256);
  std::string third = current("12", "7", "5");
  // The header "kobu cut write 4" has 16 characters, so index 15 is the form's digit. The third
  // form has the same fields as the current one and differs in its digest algorithm.
  third[15] = '3';
  const auto third_record = platform::read_cut_write_record(third);
  ASSERT_TRUE(third_record);
  EXPECT_EQ(third_record->form, platform::CutWriteRecordForm::kCopiesInRecordsSha256);
  EXPECT_EQ(platform::digest_algorithm(third_record->form), platform::DigestAlgorithm::kSha256);
  // A digest has 64 hex digits in either form, so its length does not tell the algorithm; the form
  // has to.
  EXPECT_EQ(platform::digest_algorithm(platform::read_cut_write_record(current("12", "7", "5"))->form),
            platform::DigestAlgorithm::kBlake3);
  const std::string whole = current("12", "7", "5");
  // In turn: nothing, half a record, one lacking only its last NUL, an unknown form 5, and a whole
  // record with one extra field.
  for (const std::string& other : {std::string(), whole.substr(0, whole.size() / 2), whole.substr(0, whole.size() - 1),
                                   "kobu cut write 5" + whole.substr(16), whole + "x" + '\0'})
    EXPECT_FALSE(platform::read_cut_write_record(other)) << other;
}

}  // namespace

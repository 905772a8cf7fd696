#include "platform/text_digest.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/unique_fd.h"
#include "tests/support/run_program.h"

namespace {

using platform::DigestAlgorithm;

// The digest by an independent program: b3sum (the BLAKE3 authors' own
// tool) or coreutils' sha256sum, reading the bytes on its input.
std::string digest_by_program(DigestAlgorithm algorithm, const std::string& bytes) {
  const auto r = test_support::run_program({algorithm == DigestAlgorithm::kBlake3 ? "b3sum" : "sha256sum", "-"}, bytes);
  return r && r->exit_code == 0 ? r->out.substr(0, 64) : "no program";
}

// Bytes crossing every size a digest treats apart: BLAKE3's 1 KiB chunks,
// the many chunks its vector code takes at once, SHA-256's 64-byte blocks.
std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

TEST(TextDigest, BothAlgorithmsAgreeWithIndependentProgramsHoweverTheBytesArrive) {
  const std::vector<std::string> texts = {"", "abc", patterned(1024), patterned(1025), patterned(5'000'003)};
  for (const DigestAlgorithm algorithm : {DigestAlgorithm::kBlake3, DigestAlgorithm::kSha256}) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::to_string(static_cast<int>(algorithm)) + ", " + std::to_string(text.size()) + " bytes");
      const std::string expected = digest_by_program(algorithm, text);
      EXPECT_EQ(platform::digest_hex(platform::text_digest_of(text, algorithm)), expected);
      // Pieces of uneven sizes, then the same object again for another text.
      platform::TextDigester digester(algorithm);
      digester.add("leftover");
      digester.finish();
      for (std::size_t at = 0, piece = 1; at < text.size(); at += piece, piece = piece * 3 + 7)
        digester.add(std::string_view(text).substr(at, piece));
      EXPECT_EQ(platform::digest_hex(digester.finish()), expected);
      const platform::UniqueFd file(::memfd_create("digest-test", MFD_CLOEXEC));
      ASSERT_EQ(::write(file.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
      const auto of_file = platform::text_digest_of_file(file.get(), algorithm);
      ASSERT_TRUE(of_file.has_value());
      EXPECT_EQ(platform::digest_hex(*of_file), expected);
    }
  }
  EXPECT_NE(platform::text_digest_of("abc"), platform::text_digest_of("abc", DigestAlgorithm::kSha256));
}

TEST(TextDigest, HexReadsBackOnlyAsWritten) {
  const platform::TextDigest digest = platform::text_digest_of("abc");
  const std::string hex = platform::digest_hex(digest);
  EXPECT_EQ(platform::digest_from_hex(hex), digest);
  std::string upper = hex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& other : {hex.substr(1), hex + "0", std::string(64, 'g'), upper, std::string()})
    EXPECT_FALSE(platform::digest_from_hex(other).has_value()) << other;
}

}  // namespace

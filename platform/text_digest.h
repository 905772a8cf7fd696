#pragma once
// Digests of texts: what proves that a whole copy kept for a file is the
// text its writer made, and that a file holds that text, where sizes and
// names prove nothing. BLAKE3 for what is written now: at over 5 GB/s on
// one core it costs a save of tens of megabytes a few milliseconds, a
// quarter of SHA-256's even with the processor's SHA instructions.
// SHA-256 (OpenSSL's libcrypto) proves what records of earlier forms name.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using TextDigest = std::array<std::uint8_t, 32>;

enum class DigestAlgorithm : std::uint8_t { kSha256, kBlake3 };

// What writes take now.
inline constexpr DigestAlgorithm kTextDigestAlgorithm = DigestAlgorithm::kBlake3;

// A digest taken piece by piece, as the bytes go by.
class TextDigester {
 public:
  explicit TextDigester(DigestAlgorithm algorithm = kTextDigestAlgorithm);
  ~TextDigester();
  TextDigester(const TextDigester&) = delete;
  TextDigester& operator=(const TextDigester&) = delete;
  void add(std::string_view bytes);
  // The digest of everything added; the object starts afresh.
  TextDigest finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The digest of bytes in memory.
TextDigest text_digest_of(std::string_view bytes, DigestAlgorithm algorithm = kTextDigestAlgorithm);

// The digest of an open file's bytes from its start to its end; nothing
// when it cannot be read (errno set).
std::optional<TextDigest> text_digest_of_file(int fd, DigestAlgorithm algorithm);

// 64 lowercase hex digits, and back (nothing for anything else).
std::string digest_hex(const TextDigest& digest);
std::optional<TextDigest> digest_from_hex(std::string_view hex);

}  // namespace platform

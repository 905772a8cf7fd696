#pragma once
// SHA-256 of a text (OpenSSL's libcrypto): what proves that a whole copy
// kept beside a file is the text its writer made, and that a file holds
// that text, where sizes and names prove nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

// A digest taken piece by piece, as the bytes go by.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void add(std::string_view bytes);
  // The digest of everything added; the object starts afresh.
  Sha256Digest finish();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// The digest of bytes in memory.
Sha256Digest sha256_of(std::string_view bytes);

// The digest of an open file's bytes from its start to its end; nothing
// when it cannot be read (errno set).
std::optional<Sha256Digest> sha256_of_file(int fd);

// 64 lowercase hex digits, and back (nothing for anything else).
std::string sha256_hex(const Sha256Digest& digest);
std::optional<Sha256Digest> sha256_from_hex(std::string_view hex);

}  // namespace platform

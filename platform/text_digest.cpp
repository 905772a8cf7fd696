/*
 * Computes 32-byte digests with BLAKE3 or SHA-256 behind one interface, and turns them into hex
 * and back. A State holds the chosen algorithm's running state in a variant; add() and finish()
 * look at which alternative is present, so the choice made at construction lasts for the object's
 * life. The two helpers for memory and files feed a digester of their own and return its result.
 */
#include "platform/text_digest.h"

#include <blake3.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <variant>
#include <vector>

namespace platform {

namespace {

// Below the C heap's threshold for a block mapped apart (128 KiB): the
// buffer comes from the heap rather than from a fresh mapping faulted in
// page by page, zeroed, and given back at its end.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;
// A digit's position is its value, which serves both directions.
constexpr std::string_view kHexDigits = "0123456789abcdef";

// Uppercase letters are not found and give -1, so digest_from_hex takes only the form digest_hex
// writes.
int hex_value(char c) {
  const std::size_t at = kHexDigits.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

// One of the two algorithms' running state.
struct TextDigester::State {
  struct FreeContext {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
  };
  using Sha256Context = std::unique_ptr<EVP_MD_CTX, FreeContext>;
  std::variant<Sha256Context, blake3_hasher> running;

  // The alternative must be in place before start(), which initialises whichever one it finds.
  explicit State(DigestAlgorithm algorithm) {
    if (algorithm == DigestAlgorithm::kBlake3) {
      running.emplace<blake3_hasher>();
    } else {
      running.emplace<Sha256Context>(EVP_MD_CTX_new());
    }
    start();
  }

  // Shared by the constructor and finish(). For SHA-256 it reuses the allocated context, and a
  // null context throws just as a failed initialisation does.
  void start() {
    if (auto* blake3 = std::get_if<blake3_hasher>(&running)) {
      blake3_hasher_init(blake3);
      return;
    }
    EVP_MD_CTX* context = std::get<Sha256Context>(running).get();
    if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
  }
};

TextDigester::TextDigester(DigestAlgorithm algorithm) : state_(std::make_unique<State>(algorithm)) {}

TextDigester::~TextDigester() = default;

void TextDigester::add(std::string_view bytes) {
  if (auto* blake3 = std::get_if<blake3_hasher>(&state_->running)) {
    blake3_hasher_update(blake3, bytes.data(), bytes.size());
  } else {
    EVP_DigestUpdate(std::get<State::Sha256Context>(state_->running).get(), bytes.data(), bytes.size());
  }
}

TextDigest TextDigester::finish() {
  TextDigest digest{};
  if (auto* blake3 = std::get_if<blake3_hasher>(&state_->running)) {
    blake3_hasher_finalize(blake3, digest.data(), digest.size());
  } else {
    unsigned size = 0;
    EVP_DigestFinal_ex(std::get<State::Sha256Context>(state_->running).get(), digest.data(), &size);
  }
  // A finalised SHA-256 context takes no more data until it is initialised again; BLAKE3 would
  // otherwise go on from the old bytes.
  state_->start();
  return digest;
}

TextDigest text_digest_of(std::string_view bytes, DigestAlgorithm algorithm) {
  TextDigester digester(algorithm);
  digester.add(bytes);
  return digester.finish();
}

std::optional<TextDigest> text_digest_of_file(int fd, DigestAlgorithm algorithm) {
  TextDigester digester(algorithm);
  std::vector<char> buffer(kReadChunk);
  for (off_t at = 0;;) {
    // pread reads at its own offset, so the digest starts at byte 0 wherever the descriptor stands
    // and leaves that position unmoved.
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    // A signal interrupted the read before any data came; the same offset is tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    digester.add(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    // Advances by what was really read, so a short read loses nothing.
    at += got;
  }
  return digester.finish();
}

std::string digest_hex(const TextDigest& digest) {
  std::string hex;
  for (const std::uint8_t byte : digest) {
    // High half first: 0xa7 gives "a" and then "7".
    hex.push_back(kHexDigits[byte >> 4]);
    hex.push_back(kHexDigits[byte & 0xf]);
  }
  return hex;
}

std::optional<TextDigest> digest_from_hex(std::string_view hex) {
  TextDigest digest{};
  // Exactly 64 characters, which also keeps the indexes below in range.
  if (hex.size() != 2 * digest.size()) return std::nullopt;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    const int high = hex_value(hex[2 * i]), low = hex_value(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "a7" gives 10 and 7, and 10 << 4 | 7 is 167, or 0xa7.
    digest[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return digest;
}

}  // namespace platform

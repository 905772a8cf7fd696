#pragma once
// Frames of the remote-control socket. A request is the data number n
// (int32), the text's length (uint32) and the CP932 text; an answer is the
// two int32 values a client gets back. All little-endian. The length comes
// first so a reader can refuse an oversized text without reading it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform::remote {

inline constexpr std::size_t request_header_size = 8;
inline constexpr std::size_t answer_size = 8;
inline constexpr std::uint32_t max_request_text = 1u << 20;

struct RequestHeader {
  std::int32_t number = 0;
  std::uint32_t length = 0;
};

struct Request {
  std::int32_t number = 0;
  std::string text;
};

struct Answer {
  std::int32_t first = -1;
  std::int32_t second = -1;
  bool operator==(const Answer&) const = default;
};

enum class FrameStatus { complete, incomplete, oversized };

// Reads the header from the first bytes; oversized when the length exceeds
// max_request_text.
FrameStatus read_request_header(std::span<const std::uint8_t> bytes, RequestHeader& out);
// Reads a whole request; bytes beyond the frame are ignored.
FrameStatus read_request(std::span<const std::uint8_t> bytes, Request& out);

std::string write_request(std::int32_t number, std::string_view text);
std::array<std::uint8_t, answer_size> write_answer(Answer answer);
Answer read_answer(std::span<const std::uint8_t, answer_size> bytes);

}  // namespace platform::remote

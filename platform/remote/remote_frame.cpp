/*
 * Converts requests and answers between structs and little-endian bytes, independent of the
 * machine's own byte order. read_request builds on read_request_header, which a reader can also
 * call alone to learn how many bytes to expect. Signed values travel as their unsigned bit
 * patterns, so -1 is written as four 0xFF bytes and comes back as -1.
 */
#include "platform/remote/remote_frame.h"

namespace platform::remote {
namespace {

std::uint32_t get_u32(std::span<const std::uint8_t> b) {
  // Each byte is widened before its shift, since a plain int shifted by 24 could reach the sign
  // bit. Bytes 00 01 00 00 give 256. The caller must supply at least four bytes.
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void put_u32(std::uint8_t* out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

FrameStatus read_request_header(std::span<const std::uint8_t> bytes, RequestHeader& out) {
  if (bytes.size() < request_header_size) return FrameStatus::incomplete;
  out.number = static_cast<std::int32_t>(get_u32(bytes.subspan(0, 4)));
  out.length = get_u32(bytes.subspan(4, 4));
  // out is filled for an oversized frame too; a length of exactly max_request_text still passes.
  return out.length > max_request_text ? FrameStatus::oversized : FrameStatus::complete;
}

FrameStatus read_request(std::span<const std::uint8_t> bytes, Request& out) {
  RequestHeader header;
  const FrameStatus status = read_request_header(bytes, header);
  if (status != FrameStatus::complete) return status;
  const auto body = bytes.subspan(request_header_size);
  // An empty text is allowed: with length 0 the frame is complete at 8 bytes. The comparison is
  // made against what follows the header, so no sum can overflow.
  if (body.size() < header.length) return FrameStatus::incomplete;
  out.number = header.number;
  // Copies the text by its length, so zero bytes within it are kept and out does not depend on the
  // buffer.
  out.text.assign(reinterpret_cast<const char*>(body.data()), header.length);
  return FrameStatus::complete;
}

std::string write_request(std::int32_t number, std::string_view text) {
  std::string frame(request_header_size, '\0');
  auto* head = reinterpret_cast<std::uint8_t*>(frame.data());
  put_u32(head, static_cast<std::uint32_t>(number));
  put_u32(head + 4, static_cast<std::uint32_t>(text.size()));
  frame.append(text);
  return frame;
}

std::array<std::uint8_t, answer_size> write_answer(Answer answer) {
  std::array<std::uint8_t, answer_size> out{};
  put_u32(out.data(), static_cast<std::uint32_t>(answer.first));
  put_u32(out.data() + 4, static_cast<std::uint32_t>(answer.second));
  return out;
}

Answer read_answer(std::span<const std::uint8_t, answer_size> bytes) {
  return {static_cast<std::int32_t>(get_u32(bytes.subspan(0, 4))),
          static_cast<std::int32_t>(get_u32(bytes.subspan(4, 4)))};
}

}  // namespace platform::remote

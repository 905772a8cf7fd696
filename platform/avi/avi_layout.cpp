/*
 * Builds the fixed parts of the AVI in memory: everything up to the first frame chunk, the
 * eight-byte head of each frame chunk, and the index that follows the frames. The size helpers
 * nest as the lists do, each counting its contents without its own eight-byte head, and
 * avi_headers() writes those sums before the bytes they count. A field added to a chunk therefore
 * has to be added to its helper too. Frame counts and byte totals come from the caller's layout
 * and change values only, not the length of the headers.
 */
#include "platform/avi/avi_layout.h"

#include <algorithm>
#include <string_view>

namespace platform {
namespace {

constexpr std::uint32_t has_index_flag = 0x10;  // main header: idx1 present
constexpr std::uint32_t key_frame_flag = 0x10;  // index entry

class Bytes {
 public:
  // Keeps a reference, so bytes appended through it and bytes inserted straight into the vector
  // land in call order.
  explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}
  void tag(std::string_view four) {
    for (std::size_t i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(four[i]));
  }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void u16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void zeros(std::size_t n) { out_.insert(out_.end(), n, 0); }
  // Writes the head only; size counts the data that the caller appends next.
  void chunk(std::string_view four, std::uint32_t size) {
    tag(four);
    u32(size);
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// The stream name, NUL-terminated, padded to an even length.
std::uint32_t stream_name_size(const AviStreamLayout& l) {
  const auto n = static_cast<std::uint32_t>(l.name.size() + 1);
  // The default name has 18 characters: 19 with its NUL, padded to 20.
  return n + (n & 1);
}
std::uint32_t strf_size(const AviStreamLayout& l) {
  return static_cast<std::uint32_t>(sizeof(DibHeader) + l.palette.size());
}
std::uint32_t strl_size(const AviStreamLayout& l) {
  return 4 + (8 + 56) + (8 + strf_size(l)) + (8 + stream_name_size(l));
}
std::uint32_t hdrl_size(const AviStreamLayout& l) { return 4 + (8 + 56) + (8 + strl_size(l)); }

}  // namespace

// RIFF head and form tag (12), head of the hdrl list (8), its contents, then head and tag of the
// movi list (12). With a 40-byte format, no palette and the default name that is 12 + 8 + 220 + 12
// = 252.
std::size_t avi_headers_size(const AviStreamLayout& l) { return 12 + 8 + hdrl_size(l) + 12; }

std::vector<std::uint8_t> avi_headers(const AviStreamLayout& l) {
  const auto width = static_cast<std::uint32_t>(l.format.width);
  const auto height = static_cast<std::uint32_t>(l.format.height);
  const std::uint32_t image_size = l.format.size_image;
  std::vector<std::uint8_t> out;
  out.reserve(avi_headers_size(l));
  Bytes b(out);
  // Everything after these first eight bytes, including the frames and the index that are not in
  // this buffer.
  b.chunk("RIFF", 4 + (8 + hdrl_size(l)) + (8 + 4 + l.movi_bytes) + (8 + l.index_bytes));
  b.tag("AVI ");
  b.chunk("LIST", hdrl_size(l));
  b.tag("hdrl");

  b.chunk("avih", 56);
  // Rounded to the nearest: a rate of 60 gives 1000030 / 60 = 16667. The rate must not be zero.
  b.u32((1'000'000 + l.rate / 2) / l.rate);  // microseconds per frame
  // Maximum bytes per second, saturated.
  b.u32(static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{image_size} * l.rate, 0xFFFFFFFF)));
  b.u32(0);                                  // padding granularity
  b.u32(has_index_flag);
  b.u32(l.frames);
  b.u32(0);  // initial frames
  b.u32(1);  // streams
  b.u32(image_size);
  b.u32(width);
  b.u32(height);
  b.zeros(16);

  b.chunk("LIST", strl_size(l));
  b.tag("strl");
  b.chunk("strh", 56);
  b.tag("vids");
  b.tag("DIB ");
  b.u32(0);  // flags
  b.u16(0);  // priority
  b.u16(0);  // language
  b.u32(0);  // initial frames
  b.u32(1);  // scale
  b.u32(l.rate);
  b.u32(0);  // start
  b.u32(l.frames);
  b.u32(image_size);
  b.u32(0xFFFFFFFF);  // default quality
  b.u32(0);           // sample size: varies
  // The frame rectangle: left, top, right, bottom.
  b.u16(0);
  b.u16(0);
  b.u16(static_cast<std::uint16_t>(width));
  b.u16(static_cast<std::uint16_t>(height));

  const DibHeader& f = l.format;
  b.chunk("strf", strf_size(l));
  // These fields add up to 40 bytes and must match the sizeof(DibHeader) that strf_size() counts.
  b.u32(f.size);
  b.u32(static_cast<std::uint32_t>(f.width));
  b.u32(static_cast<std::uint32_t>(f.height));
  b.u16(f.planes);
  b.u16(f.bit_count);
  b.u32(f.compression);
  b.u32(f.size_image);
  b.u32(static_cast<std::uint32_t>(f.x_pels_per_meter));
  b.u32(static_cast<std::uint32_t>(f.y_pels_per_meter));
  b.u32(f.colors_used);
  b.u32(f.colors_important);

  out.insert(out.end(), l.palette.begin(), l.palette.end());

  b.chunk("strn", stream_name_size(l));
  out.insert(out.end(), l.name.begin(), l.name.end());
  b.zeros(stream_name_size(l) - l.name.size());

  b.chunk("LIST", 4 + l.movi_bytes);
  b.tag("movi");
  return out;
}

std::vector<std::uint8_t> avi_frame_chunk_head(std::uint32_t size) {
  std::vector<std::uint8_t> out;
  // An odd-sized frame needs a pad byte after its data, which this size leaves out.
  Bytes(out).chunk("00db", size);
  return out;
}

std::vector<std::uint8_t> avi_index(const std::vector<AviIndexEntry>& entries) {
  std::vector<std::uint8_t> out;
  out.reserve(avi_chunk_head_size + entries.size() * avi_index_entry_size);
  Bytes b(out);
  b.chunk("idx1", static_cast<std::uint32_t>(entries.size() * avi_index_entry_size));
  for (const AviIndexEntry& e : entries) {
    b.tag("00db");
    b.u32(key_frame_flag);
    b.u32(e.offset);
    b.u32(e.size);
  }
  return out;
}

}  // namespace platform

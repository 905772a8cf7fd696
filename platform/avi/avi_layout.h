#pragma once
// Byte layout of an AVI 1.0 file with one uncompressed video stream:
//   RIFF "AVI " { LIST "hdrl" { avih, LIST "strl" { strh, strf, strn } },
//                 LIST "movi" { "00db" frame chunks }, idx1 }
// All numbers little-endian.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dib.h"

namespace platform {

inline constexpr char avi_default_stream_name[] = "made in KOBU KINRA";

struct AviStreamLayout {
  DibHeader format;                    // the frames' header, image size filled
  std::vector<std::uint8_t> palette;   // follows the header in the stream format
  std::string name = avi_default_stream_name;
  std::uint32_t rate = 30;  // frames per second
  std::uint32_t frames = 0;
  std::uint32_t movi_bytes = 0;   // frame chunks, with heads and padding
  std::uint32_t index_bytes = 0;  // idx1 entries
};

inline constexpr std::size_t avi_chunk_head_size = 8;
inline constexpr std::size_t avi_index_entry_size = 16;

// Bytes from the file start to the first frame chunk.
std::size_t avi_headers_size(const AviStreamLayout& layout);

struct AviIndexEntry {
  std::uint32_t offset;  // of the chunk head, from the "movi" tag
  std::uint32_t size;    // of the chunk data
};

std::vector<std::uint8_t> avi_headers(const AviStreamLayout& layout);
std::vector<std::uint8_t> avi_frame_chunk_head(std::uint32_t size);
// The idx1 chunk: one key-frame entry per frame chunk.
std::vector<std::uint8_t> avi_index(const std::vector<AviIndexEntry>& entries);

}  // namespace platform

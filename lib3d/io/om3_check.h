#pragma once
// The OM3 reader's check of a whole file before anything is applied.

#include <cstddef>
#include <cstdint>

namespace om3 {

// True when the header is "OM3", a zero byte and a version up to 1001.
bool header_accepted(const std::uint8_t* data, std::size_t length);
// True when every chunk lies inside the bytes, is long enough for the
// fields its kind is read for, every index triple names vertices of its
// polygon set, and every 24- or 32-bit texture holds the pixels its
// headers promise.
bool chunks_sound(const std::uint8_t* data, std::size_t length);

}  // namespace om3

#pragma once
// Packed DIBs to and from Qt images (clipboard pictures, image files).

#include <QImage>

#include <cstdint>
#include <vector>

namespace platform {

// A packed DIB of 24 or 32 bits per pixel (either row order) as an image;
// a null image for anything else or for too few bytes.
QImage image_from_dib(const std::uint8_t* packed, std::size_t size);
// The image as a packed 24-bit bottom-up DIB.
std::vector<std::uint8_t> dib_from_image(const QImage& image);

}  // namespace platform

// Image files into textures: decoding a picture through the loader and
// stretching a DIB to texture sides, against Qt's decoder alone and a
// plain copy of the same bytes.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dib.h"
#include "platform/memory_blocks.h"
#include "scene/bridge/cbusmdl.h"
#include "scene/texture/dib_resample.h"

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// A fixed pattern without randomness, so each run decodes the same picture. The colours wrap at
// 256: at x = 300, y = 5 the pixel is red 44, green 5, blue 41. Format_RGB32 stores one 32-bit
// QRgb per pixel, which is what lets a scan line be written through the cast pointer.
QImage picture() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  for (int y = 0; y < kHeight; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
  }
  return image;
}

// The static is filled on the first call; later calls return the same bytes without encoding
// again.
const std::string& png_bytes() {
  static const std::string bytes = [] {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture().save(&buffer, "PNG");
    // The size is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
  }();
  return bytes;
}

const std::string& png_path() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "kobu_texture_bench.png").string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // anyone gets the path.
    std::ofstream(p, std::ios::binary) << png_bytes();
    return p;
  }();
  return path;
}

platform::MemHandle dib_block() {
  const std::vector<std::uint8_t> packed = platform::make_dib24(kWidth, kHeight);
  return DibBlockFromBytes(packed);
}

void BM_LoadImageFile(benchmark::State& state) {
  // Fetched ahead of the loop so that encoding and writing the file stay out of the timing.
  const std::string& path = png_path();
  for (auto _ : state) {
    platform::MemHandle dib = CBusMDL::LoadImageFile(path.c_str());
    if (dib == nullptr) std::abort();
    // Each pass gets a new block; without this the memory would grow with the iteration count. The
    // freeing is part of the measured time.
    platform::mem_free(dib);
  }
}
BENCHMARK(BM_LoadImageFile)->Unit(benchmark::kMillisecond);

void BM_QtDecodeAlone(benchmark::State& state) {
  const std::string& bytes = png_bytes();
  for (auto _ : state) {
    QImage image;
    // Decodes from memory, so unlike the loader's figure this one includes no file access.
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"))
      std::abort();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_QtDecodeAlone)->Unit(benchmark::kMillisecond);

void BM_ResampleToTextureSides(benchmark::State& state) {
  for (auto _ : state) {
    // A new source block is made for each pass, with the clock stopped so that building it does
    // not count.
    state.PauseTiming();
    platform::MemHandle dib = dib_block();
    state.ResumeTiming();
    platform::MemHandle texture = ResampleDibToTextureSides(dib);
    if (texture == nullptr) std::abort();
    platform::mem_free(texture);
  }
}
BENCHMARK(BM_ResampleToTextureSides)->Unit(benchmark::kMillisecond);

// Raw reference: the same 1024 x 1024 x 3 output bytes copied row by row.
void BM_CopySameBytes(benchmark::State& state) {
  const std::vector<std::uint8_t> source = platform::make_dib24(kWidth, kHeight);
  const std::size_t out_stride = platform::dib_stride(1024, 24);
  const std::size_t in_stride = platform::dib_stride(kWidth, 24);
  for (auto _ : state) {
    // Allocated inside the loop, so the allocation and zero fill are timed, as a fresh result
    // block would be.
    std::vector<std::uint8_t> out(out_stride * 1024);
    for (int y = 0; y < 1024; ++y) {
      // Skips the 40-byte DIB header, then picks the source row by integer scaling: y = 512 reads
      // row 350 and y = 1023 reads row 699, the last one.
      const std::uint8_t* row = source.data() + 40 + in_stride * static_cast<std::size_t>(y * kHeight / 1024);
      // Copies a source row of 3,000 bytes into an output row of 3,072; the remaining 72 bytes
      // keep their zeros.
      std::memcpy(out.data() + out_stride * y, row, in_stride);
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond);

}  // namespace

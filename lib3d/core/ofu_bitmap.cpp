/*
 * Converts bitmaps between memory and BMP file bytes. A table ties each supported depth (1, 24 or
 * 32 bits) to its pixel offset and palette size, and sizes are computed in 64 bits and checked
 * against a limit before use. A new bitmap needs its headers set for a depth, then width and
 * height, then AllocOfuBitmapPixels, before it is filled and written. Reading takes 24 and 32 bits
 * only.
 */
#include "lib3d/core/ofu_bitmap.h"

#include <climits>
#include <cstring>

namespace {

struct BitCountRow {
  int bitCount;
  std::uint32_t pixelOffset;
  int paletteBytes;
};

// The two headers take 14 + 40 = 54 bytes; at 1 bit a palette of two 4-byte entries follows, which
// gives 62.
constexpr BitCountRow kBitCounts[] = {
    {1, 62, 8},
    {24, 54, 0},
    {32, 54, 0},
};

const BitCountRow* find_bit_count(int bitCount) {
  for (const BitCountRow& row : kBitCounts) {
    if (row.bitCount == bitCount) return &row;
  }
  return nullptr;
}

// Unpadded row bytes for a supported bit count.
long long raw_row_bytes(int bitCount, long long width) {
  // One-bit rows round up to whole bytes: 9 pixels take 2 bytes. At 24 bits, 5 pixels take 15.
  return bitCount == 1 ? (width + 7) / 8 : width * (bitCount / 8);
}

// BMP rows end on a 4-byte boundary: 15 becomes 16, and 16 stays 16.
long long pad4(long long n) { return (n + 3) / 4 * 4; }

// Padded row bytes times height for a positive size, or -1 when the pixels
// would not fit in limit bytes.
long long image_bytes(int bitCount, std::int32_t width, std::int32_t height, long long limit, long long* rowBytes) {
  // A negative height, the format's mark for top-down rows, is refused here too.
  if (width <= 0 || height <= 0) return -1;
  const long long padded = pad4(raw_row_bytes(bitCount, width));
  // Dividing the limit avoids forming a product that might overflow. With limit 100 and height 10,
  // a row of 12 bytes fails against 10.
  if (padded > limit / height) return -1;
  if (rowBytes != nullptr) *rowBytes = padded;
  return padded * height;
}

// Stores the low byte first by shifting, so the host's byte order does not matter: 0x1234 becomes
// 34 12. It checks no bounds; the caller must provide the room.
class LittleEndianWriter {
 public:
  explicit LittleEndianWriter(std::uint8_t* out) : out_(out) {}
  void u16(std::uint32_t v) { put(v, 2); }
  void u32(std::uint32_t v) { put(v, 4); }
  void bytes(const char* p, int n) {
    std::memcpy(out_, p, static_cast<std::size_t>(n));
    out_ += n;
  }

 private:
  void put(std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) *out_++ = static_cast<std::uint8_t>(v >> (8 * i));
  }
  std::uint8_t* out_;
};

class LittleEndianReader {
 public:
  explicit LittleEndianReader(const std::uint8_t* in) : in_(in) {}
  std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
  std::uint32_t u32() { return get(4); }
  std::int32_t i32() { return static_cast<std::int32_t>(get(4)); }
  void bytes(char* p, int n) {
    std::memcpy(p, in_, static_cast<std::size_t>(n));
    in_ += n;
  }

 private:
  std::uint32_t get(int n) {
    std::uint32_t v = 0;
    // Widened to unsigned before the shift, because a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(*in_++) << (8 * i);
    return v;
  }
  const std::uint8_t* in_;
};

// Writes 54 bytes field by field, so padding inside the structs cannot reach the file. The pixel
// offset comes separately because the caller may have replaced the one in the file header.
void write_headers(const OfuBmpFileHeader& file, std::uint32_t pixelOffset, const OfuBmpInfoHeader& info,
                   std::uint8_t* out) {
  LittleEndianWriter w(out);
  w.bytes(file.bfType, 2);
  w.u32(file.bfSize);
  w.u16(file.bfReserved1);
  w.u16(file.bfReserved2);
  w.u32(pixelOffset);
  w.u32(info.biSize);
  w.u32(static_cast<std::uint32_t>(info.biWidth));
  w.u32(static_cast<std::uint32_t>(info.biHeight));
  w.u16(info.biPlanes);
  w.u16(info.biBitCount);
  w.u32(info.biCompression);
  w.u32(info.biSizeImage);
  w.u32(static_cast<std::uint32_t>(info.biXPelsPerMeter));
  w.u32(static_cast<std::uint32_t>(info.biYPelsPerMeter));
  w.u32(info.biClrUsed);
  w.u32(info.biClrImportant);
}

// The field order must mirror write_headers. It consumes 54 bytes, so the length has to be checked
// beforehand.
void read_headers(const std::uint8_t* in, OfuBmpFileHeader& file, OfuBmpInfoHeader& info) {
  LittleEndianReader r(in);
  r.bytes(file.bfType, 2);
  file.bfSize = r.u32();
  file.bfReserved1 = r.u16();
  file.bfReserved2 = r.u16();
  file.bfOffBits = r.u32();
  info.biSize = r.u32();
  info.biWidth = r.i32();
  info.biHeight = r.i32();
  info.biPlanes = r.u16();
  info.biBitCount = r.u16();
  info.biCompression = r.u32();
  info.biSizeImage = r.u32();
  info.biXPelsPerMeter = r.i32();
  info.biYPelsPerMeter = r.i32();
  info.biClrUsed = r.u32();
  info.biClrImportant = r.u32();
}

}  // namespace

_OfuBitmap::_OfuBitmap() {
  SetBmpFileHeader(*this, 24);
  SetBmpInfoHeader(infoHeader, 24);
}

_OfuBitmap::~_OfuBitmap() {
  pixels.RemoveAll();
  palette.RemoveAll();
}

// An unsupported depth returns 0 and leaves the header as it was. The file size stays 0 until the
// pixels are allocated.
int SetBmpFileHeader(_OfuBitmap& bitmap, int bitCount) {
  const BitCountRow* row = find_bit_count(bitCount);
  if (row == nullptr) return 0;
  bitmap.fileHeader = {{'B', 'M'}, 0, 0, 0, row->pixelOffset};
  return 1;
}

int SetBmpInfoHeader(OfuBmpInfoHeader& info, int bitCount) {
  if (find_bit_count(bitCount) == nullptr) return 0;
  // 40 is the info header's own size and 1 its plane count. Width and height start at 0, so
  // BmpImageSize gives 0 until they are set.
  info = {40, 0, 0, 1, static_cast<std::uint16_t>(bitCount), 0, 0, 0, 0, 0, 0};
  return 1;
}

std::uint32_t BmpImageSize(const OfuBmpInfoHeader& info, int* rowBytes, int* paletteBytes) {
  const BitCountRow* row = find_bit_count(info.biBitCount);
  if (row == nullptr) return 0;
  long long padded = 0;
  // The limit sets aside the headers and palette, so the whole file's size still fits the int that
  // array sizes use. The outputs are written only on success.
  const long long total = image_bytes(row->bitCount, info.biWidth, info.biHeight,
                                      INT_MAX - kOfuBmpHeaderBytes - row->paletteBytes, &padded);
  if (total < 0) return 0;
  if (rowBytes != nullptr) *rowBytes = static_cast<int>(padded);
  if (paletteBytes != nullptr) *paletteBytes = row->paletteBytes;
  return static_cast<std::uint32_t>(total);
}

int AllocOfuBitmapPixels(_OfuBitmap& bitmap) {
  int rowBytes = 0;
  int paletteBytes = 0;
  const std::uint32_t pixelBytes = BmpImageSize(bitmap.infoHeader, &rowBytes, &paletteBytes);
  if (pixelBytes == 0) return 0;
  bitmap.pixels.SetSize(static_cast<int>(pixelBytes), -1);
  bitmap.palette.SetSize(paletteBytes / 4, -1);
  // A 24-bit image of 5 by 2 pixels has rows padded to 16 bytes, so the size is 32 + 0 + 54 = 86.
  bitmap.fileHeader.bfSize = pixelBytes + static_cast<std::uint32_t>(paletteBytes) + kOfuBmpHeaderBytes;
  return 1;
}

int OfuBitmapToBmpBytes(const _OfuBitmap& bitmap, COfuArray<std::uint8_t>& bytes) {
  int rowBytes = 0;
  int paletteBytes = 0;
  const std::uint32_t pixelBytes = BmpImageSize(bitmap.infoHeader, &rowBytes, &paletteBytes);
  if (pixelBytes == 0) return 0;
  // An offset that leaves no room for the headers and the palette, or that
  // would not fit beside the pixels, is replaced by the table's.
  const long long minimum = kOfuBmpHeaderBytes + paletteBytes;
  long long offset = bitmap.fileHeader.bfOffBits;
  // A 1-bit bitmap with offset 54 is written with 62, as the palette needs the 8 bytes between. A
  // larger offset that fits is kept, and the gap stays zero.
  if (offset < minimum || offset + pixelBytes > INT_MAX) offset = minimum;
  const int total = static_cast<int>(offset + pixelBytes);

  bytes.SetSize(total, -1);
  if (bytes.GetSize() != total) return 0;
  std::uint8_t* out = bytes.GetData();
  // A reused array keeps its old bytes through SetSize. Clearing also supplies zeros for missing
  // palette entries and for pixels the bitmap lacks.
  std::memset(out, 0, static_cast<std::size_t>(total));
  write_headers(bitmap.fileHeader, static_cast<std::uint32_t>(offset), bitmap.infoHeader, out);

  const int entries = paletteBytes / 4 < bitmap.palette.GetSize() ? paletteBytes / 4 : bitmap.palette.GetSize();
  for (int i = 0; i < entries; ++i) {
    // Entry 0x00RRGGBB becomes blue, green, red, 0.
    LittleEndianWriter(out + kOfuBmpHeaderBytes + 4 * i).u32(bitmap.palette[i] & 0x00FFFFFFu);
  }
  // Surplus pixel bytes are cut off, and a short pixel array leaves the rest of the image zero.
  const std::size_t copied =
      pixelBytes < static_cast<std::uint32_t>(bitmap.pixels.GetSize()) ? pixelBytes : bitmap.pixels.GetSize();
  if (copied > 0) std::memcpy(out + offset, bitmap.pixels.GetData(), copied);
  return 1;
}

// The headers are overwritten before the checks on them, so after a return of 0 they may describe
// an image that the pixels do not hold.
int BmpBytesToOfuBitmap(const std::uint8_t* bytes, std::size_t length, _OfuBitmap& bitmap) {
  if (bytes == nullptr || length < kOfuBmpHeaderBytes) return 0;
  read_headers(bytes, bitmap.fileHeader, bitmap.infoHeader);
  const OfuBmpInfoHeader& info = bitmap.infoHeader;
  if (info.biBitCount != 24 && info.biBitCount != 32) return 0;
  const long long pixelBytes = image_bytes(info.biBitCount, info.biWidth, info.biHeight, INT_MAX, nullptr);
  const unsigned long long offset = bitmap.fileHeader.bfOffBits;
  // Testing the offset first keeps the unsigned length - offset from wrapping. With length 86 and
  // offset 54, 32 bytes remain, just enough for a 24-bit image of 5 by 2.
  if (pixelBytes < 0 || offset > length || static_cast<unsigned long long>(pixelBytes) > length - offset) return 0;
  bitmap.pixels.SetSize(static_cast<int>(pixelBytes), -1);
  if (bitmap.pixels.GetSize() != pixelBytes) return 0;
  std::memcpy(bitmap.pixels.GetData(), bytes + offset, static_cast<std::size_t>(pixelBytes));
  return 1;
}

// An empty array returns 0 through the length test.
int BmpBytesToOfuBitmap(const COfuArray<std::uint8_t>& bytes, _OfuBitmap& bitmap) {
  return BmpBytesToOfuBitmap(bytes.GetData(), static_cast<std::size_t>(bytes.GetSize()), bitmap);
}

#pragma once
// Values of the drawing interface. Numbers that stored figures, metafiles
// and messages carry (raster operations, pen styles, stock objects, map
// modes) keep the values the program was written against.

#include <cstdint>

namespace platform {

// Packed colour: red in bits 0-7, green 8-15, blue 16-23.
using ColorRef = std::uint32_t;
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;
constexpr ColorRef rgb(int r, int g, int b) {
  return static_cast<ColorRef>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int red_of(ColorRef c) { return static_cast<int>(c & 0xFF); }
constexpr int green_of(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blue_of(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

struct DcPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const DcPoint&, const DcPoint&) = default;
};

struct DcSize {
  std::int32_t cx = 0;
  std::int32_t cy = 0;
  friend bool operator==(const DcSize&, const DcSize&) = default;
};

struct DcRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const DcRect&, const DcRect&) = default;
};

// Binary raster operations 1..16: the result of pen P and destination D.
enum RasterOp : int {
  kRopBlack = 1,
  kRopNotMergePen = 2,
  kRopMaskNotPen = 3,
  kRopNotCopyPen = 4,
  kRopMaskPenNot = 5,
  kRopNot = 6,
  kRopXorPen = 7,
  kRopNotMaskPen = 8,
  kRopMaskPen = 9,
  kRopNotXorPen = 10,
  kRopNop = 11,
  kRopMergeNotPen = 12,
  kRopCopyPen = 13,
  kRopMergePenNot = 14,
  kRopMergePen = 15,
  kRopWhite = 16,
};

enum PenStyle : int {
  kPenSolid = 0,
  kPenDash = 1,
  kPenDot = 2,
  kPenDashDot = 3,
  kPenDashDotDot = 4,
  kPenNull = 5,
  kPenInsideFrame = 6,
  kPenUserStyle = 7,
  kPenAlternate = 8,
  kPenStyleMask = 0x0000000F,
  kPenEndCapRound = 0x00000000,
  kPenEndCapSquare = 0x00000100,
  kPenEndCapFlat = 0x00000200,
  kPenEndCapMask = 0x00000F00,
  kPenJoinRound = 0x00000000,
  kPenJoinBevel = 0x00001000,
  kPenJoinMiter = 0x00002000,
  kPenJoinMask = 0x0000F000,
  kPenCosmetic = 0x00000000,
  kPenGeometric = 0x00010000,
};

enum StockObject : int {
  kStockWhiteBrush = 0,
  kStockLtGrayBrush = 1,
  kStockGrayBrush = 2,
  kStockDkGrayBrush = 3,
  kStockBlackBrush = 4,
  kStockNullBrush = 5,
  kStockWhitePen = 6,
  kStockBlackPen = 7,
  kStockNullPen = 8,
  kStockOemFixedFont = 10,
  kStockAnsiFixedFont = 11,
  kStockAnsiVarFont = 12,
  kStockSystemFont = 13,
  kStockDeviceDefaultFont = 14,
  kStockSystemFixedFont = 16,
  kStockDefaultGuiFont = 17,
};

enum BackgroundMode : int { kBkTransparent = 1, kBkOpaque = 2 };
enum PolyFillMode : int { kFillAlternate = 1, kFillWinding = 2 };
enum FloodFillType : int { kFloodBorder = 0, kFloodSurface = 1 };
enum StretchMode : int { kStretchAndScans = 1, kStretchOrScans = 2, kStretchDeleteScans = 3, kStretchHalftone = 4 };

enum MapMode : int {
  kMapText = 1,
  kMapLoMetric = 2,
  kMapHiMetric = 3,
  kMapLoEnglish = 4,
  kMapHiEnglish = 5,
  kMapTwips = 6,
  kMapIsotropic = 7,
  kMapAnisotropic = 8,
};

enum DeviceCap : int {
  kCapHorzSizeMm = 4,
  kCapVertSizeMm = 6,
  kCapHorzRes = 8,
  kCapVertRes = 10,
  kCapBitsPixel = 12,
  kCapPlanes = 14,
  kCapNumColors = 24,
  kCapLogPixelsX = 88,
  kCapLogPixelsY = 90,
  kCapPhysicalWidth = 110,
  kCapPhysicalHeight = 111,
  kCapPhysicalOffsetX = 112,
  kCapPhysicalOffsetY = 113,
};

// Font request as stored by figures and passed by callers (60 bytes).
struct LogFont {
  std::int32_t height = 0;  // > 0 cell height, < 0 character height, 0 default
  std::int32_t width = 0;
  std::int32_t escapement = 0;  // tenths of a degree, counter-clockwise
  std::int32_t orientation = 0;
  std::int32_t weight = 0;  // 400 normal, 700 bold
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strike_out = 0;
  std::uint8_t char_set = 0;
  std::uint8_t out_precision = 0;
  std::uint8_t clip_precision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitch_and_family = 0;
  char face_name[32] = {};  // Shift-JIS, NUL-terminated
};
static_assert(sizeof(LogFont) == 60, "stored layout");

}  // namespace platform

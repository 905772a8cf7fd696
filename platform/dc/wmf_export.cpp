/*
 * Turns a recorded picture into Windows-metafile bytes in one pass. wmf_bytes walks the picture's
 * records, each an op, a byte length and its values; a Values reader hands the values out within
 * that length, and translate rewrites them as 16-bit words into a Writer. The Writer also gathers
 * the object-table size and the longest record, which the header needs, so the header is put
 * together after the last record. A record that is cut short or has an unknown op makes the whole
 * result empty.
 */
#include "platform/dc/wmf_export.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// Record functions of the Windows metafile format.
enum WmfFunction : std::uint16_t {
  kWmfEof = 0x0000,
  kWmfSaveDc = 0x001E,
  kWmfSetBkMode = 0x0102,
  kWmfSetMapMode = 0x0103,
  kWmfSetRop2 = 0x0104,
  kWmfSetPolyFillMode = 0x0106,
  kWmfSetStretchMode = 0x0107,
  kWmfRestoreDc = 0x0127,
  kWmfSelectObject = 0x012D,
  kWmfDeleteObject = 0x01F0,
  kWmfSetBkColor = 0x0201,
  kWmfSetTextColor = 0x0209,
  kWmfSetWindowOrg = 0x020B,
  kWmfSetWindowExt = 0x020C,
  kWmfSetViewportOrg = 0x020D,
  kWmfSetViewportExt = 0x020E,
  kWmfLineTo = 0x0213,
  kWmfMoveTo = 0x0214,
  kWmfCreatePen = 0x02FA,
  kWmfCreateFont = 0x02FB,
  kWmfCreateBrush = 0x02FC,
  kWmfPolygon = 0x0324,
  kWmfPolyline = 0x0325,
  kWmfEllipse = 0x0418,
  kWmfFloodFill = 0x0419,
  kWmfIntersectClip = 0x0416,
  kWmfRectangle = 0x041B,
  kWmfSetPixel = 0x041F,
  kWmfTextOut = 0x0521,
  kWmfArc = 0x0817,
};

// Signature that opens the placeable header; it goes out low word first.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kMaxPoints = 0x7FFF;

// Cuts a value to the 16-bit range instead of letting it wrap: 40000 becomes 32767, not -25536.
// Negative values keep their two's complement bits, so -1 is stored as 0xFFFF.
std::uint16_t s16(std::int32_t v) { return static_cast<std::uint16_t>(std::clamp(v, -32768, 32767)); }

// Appends records and mirrors the object table that a player of the metafile builds up. Create
// records carry no index: a player puts each new object in its lowest free entry, so used_ has to
// follow the same rule for select and delete records to name the right object.
class Writer {
 public:
  // Grows by whole words, low byte first, so half its size is the length in words.
  std::vector<std::uint8_t> records;
  // In words; starts at 3, the size of a record without values such as the closing one.
  std::uint32_t max_record = 3;
  std::uint16_t peak_objects = 0;

  void record(WmfFunction function, const std::vector<std::uint16_t>& words) {
    // Sizes count 16-bit words and include two for the size itself and one for the function, so a
    // record with one value has size 4.
    const auto size = static_cast<std::uint32_t>(3 + words.size());
    put32(size);
    put16(function);
    for (std::uint16_t w : words) put16(w);
    max_record = std::max(max_record, size);
  }
  // A new object in the lowest free table entry, selected; the previous
  // object of its kind is deleted.
  void create_and_select(int kind, WmfFunction function, const std::vector<std::uint16_t>& words) {
    record(function, words);
    // A first pen takes entry 0 and a first brush entry 1; a second pen takes 2 and then frees 0,
    // which the next new object reuses.
    std::uint16_t index = 0;
    while (index < used_.size() && used_[index]) ++index;
    if (index == used_.size()) used_.push_back(false);
    used_[index] = true;
    // used_ grows only when every entry is taken and never shrinks, so its length is the peak the
    // header asks for.
    peak_objects = std::max<std::uint16_t>(peak_objects, static_cast<std::uint16_t>(used_.size()));
    record(kWmfSelectObject, {index});
    const int old = current_[kind];
    current_[kind] = index;
    // The old object is deleted only after its successor is selected, because a selected object
    // must not be deleted. Both hold an entry until then.
    if (old >= 0) {
      record(kWmfDeleteObject, {static_cast<std::uint16_t>(old)});
      used_[old] = false;
    }
  }

 private:
  void put16(std::uint16_t v) {
    records.push_back(static_cast<std::uint8_t>(v));
    records.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void put32(std::uint32_t v) {
    put16(static_cast<std::uint16_t>(v));
    put16(static_cast<std::uint16_t>(v >> 16));
  }
  std::vector<bool> used_;
  // Table entry selected for each kind (0 pen, 1 brush, 2 font); -1 until the first of that kind
  // is created.
  int current_[3] = {-1, -1, -1};
};

// Splits a 32-bit colour low word first: 0x00123456 gives 0x3456, then 0x0012.
std::vector<std::uint16_t> color_words(std::int32_t color) {
  const auto c = static_cast<std::uint32_t>(color);
  return {static_cast<std::uint16_t>(c), static_cast<std::uint16_t>(c >> 16)};
}

// Packs bytes in pairs, the first of each pair in the low half, so they come out of put16 in their
// original order. An odd count leaves the last high half zero: 41 42 43 (hex) gives 0x4241,
// 0x0043.
std::vector<std::uint16_t> byte_words(const std::uint8_t* bytes, std::size_t n) {
  std::vector<std::uint16_t> words((n + 1) / 2, 0);
  for (std::size_t k = 0; k < n; ++k) words[k / 2] |= static_cast<std::uint16_t>(bytes[k] << (8 * (k % 2)));
  return words;
}

// Always 25 words: five measures, four words of flag bytes and sixteen of face name.
std::vector<std::uint16_t> font_words(const LogFont& font) {
  std::vector<std::uint16_t> words = {s16(font.height), s16(font.width), s16(font.escapement),
                                      s16(font.orientation), s16(font.weight)};
  const std::uint8_t flags[8] = {font.italic,        font.underline,      font.strike_out, font.char_set,
                                 font.out_precision, font.clip_precision, font.quality,    font.pitch_and_family};
  for (std::uint16_t w : byte_words(flags, 8)) words.push_back(w);
  std::uint8_t face[32] = {};
  // Copies at most 31 bytes, so the last one stays zero and the name is terminated even when the
  // source fills its field.
  std::memcpy(face, font.face_name, sizeof face - 1);
  for (std::uint16_t w : byte_words(face, sizeof face)) words.push_back(w);
  return words;
}

// Reads one record's values, bounded by the record.
struct Values {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool ints(std::int32_t* out, std::size_t n) {
    // Dividing the bytes left, rather than multiplying n, keeps a large count from overflowing.
    // Nothing is consumed on failure.
    if ((size - at) / 4 < n) return false;
    std::memcpy(out, data + at, 4 * n);
    at += 4 * n;
    return true;
  }
  const std::uint8_t* raw(std::size_t n) {
    if (size - at < n) return nullptr;
    at += n;
    return data + at - n;
  }
};

// Writes the point count, then x and y of each point; unlike the single-point records, these keep
// x first.
bool points_record(Writer& w, WmfFunction function, Values& r) {
  std::int32_t n = 0;
  if (!r.ints(&n, 1) || n < 0) return false;
  std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(std::min<std::size_t>(n, kMaxPoints))};
  for (std::int32_t k = 0; k < n; ++k) {
    std::int32_t p[2];
    if (!r.ints(p, 2)) return false;
    // Points past the limit are still read but not written, so a long list is shortened while one
    // that ends early still fails.
    if (static_cast<std::size_t>(k) < kMaxPoints) words.insert(words.end(), {s16(p[0]), s16(p[1])});
  }
  w.record(function, words);
  return true;
}

// Translates one record; false when it is cut short.
bool translate(Writer& w, MetaOp op, Values& r) {
  // Holds the values in recorded order. The format stores parameters last to first, which is why y
  // precedes x below: a move to x 10, y 20 is written as 20, 10.
  std::int32_t v[8] = {};
  const auto need = [&](std::size_t n) { return r.ints(v, n); };
  switch (op) {
    // record returns nothing, so the comma expression supplies the true; when need fails, nothing
    // is written.
    case MetaOp::kSetRop2: return need(1) && (w.record(kWmfSetRop2, {s16(v[0])}), true);
    case MetaOp::kSetBkMode: return need(1) && (w.record(kWmfSetBkMode, {s16(v[0])}), true);
    case MetaOp::kSetBkColor: return need(1) && (w.record(kWmfSetBkColor, color_words(v[0])), true);
    case MetaOp::kSetTextColor: return need(1) && (w.record(kWmfSetTextColor, color_words(v[0])), true);
    case MetaOp::kSetPolyFillMode: return need(1) && (w.record(kWmfSetPolyFillMode, {s16(v[0])}), true);
    case MetaOp::kSetStretchMode: return need(1) && (w.record(kWmfSetStretchMode, {s16(v[0])}), true);
    case MetaOp::kSelectPen: {
      if (!need(3)) return false;
      // Clears bits 4 to 7 and everything above bit 15 of the recorded style.
      const auto style = static_cast<std::uint16_t>(v[0] & 0xFF0F);
      // The format stores a pen's width as a point, of which only x counts; the zero is its y.
      std::vector<std::uint16_t> words = {style, s16(v[1]), 0};
      for (std::uint16_t c : color_words(v[2])) words.push_back(c);
      w.create_and_select(0, kWmfCreatePen, words);
      return true;
    }
    case MetaOp::kSelectBrush: {
      if (!need(2)) return false;
      // Any non-zero flag becomes style 1, the null brush, and zero a solid one. The zero pushed
      // after the colour is the hatch field, which neither style uses.
      std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(v[0] ? 1 : 0)};
      for (std::uint16_t c : color_words(v[1])) words.push_back(c);
      words.push_back(0);
      w.create_and_select(1, kWmfCreateBrush, words);
      return true;
    }
    case MetaOp::kSelectFont: {
      const std::uint8_t* raw = r.raw(sizeof(LogFont));
      if (raw == nullptr) return false;
      LogFont font;
      // Copied out because the record's bytes need not be aligned for a LogFont.
      std::memcpy(&font, raw, sizeof font);
      w.create_and_select(2, kWmfCreateFont, font_words(font));
      return true;
    }
    case MetaOp::kSelectClip:
      if (!need(4)) return false;
      w.record(kWmfIntersectClip, {s16(v[3]), s16(v[2]), s16(v[1]), s16(v[0])});
      return true;
    case MetaOp::kClearClip: return true;  // a reader's clip ends with the picture
    case MetaOp::kSetMapMode: return need(1) && (w.record(kWmfSetMapMode, {s16(v[0])}), true);
    case MetaOp::kSetWindowExt: return need(2) && (w.record(kWmfSetWindowExt, {s16(v[1]), s16(v[0])}), true);
    case MetaOp::kSetViewportExt: return need(2) && (w.record(kWmfSetViewportExt, {s16(v[1]), s16(v[0])}), true);
    case MetaOp::kSetWindowOrg: return need(2) && (w.record(kWmfSetWindowOrg, {s16(v[1]), s16(v[0])}), true);
    case MetaOp::kSetViewportOrg: return need(2) && (w.record(kWmfSetViewportOrg, {s16(v[1]), s16(v[0])}), true);
    case MetaOp::kMoveTo: return need(2) && (w.record(kWmfMoveTo, {s16(v[1]), s16(v[0])}), true);
    case MetaOp::kLineTo: return need(2) && (w.record(kWmfLineTo, {s16(v[1]), s16(v[0])}), true);
    case MetaOp::kRectangle:
    case MetaOp::kEllipse:
      if (!need(4)) return false;
      w.record(op == MetaOp::kRectangle ? kWmfRectangle : kWmfEllipse, {s16(v[3]), s16(v[2]), s16(v[1]), s16(v[0])});
      return true;
    case MetaOp::kArc:
      if (!need(8)) return false;
      // Reversed as a whole, so the last recorded point comes first and the box last.
      w.record(kWmfArc, {s16(v[7]), s16(v[6]), s16(v[5]), s16(v[4]), s16(v[3]), s16(v[2]), s16(v[1]), s16(v[0])});
      return true;
    case MetaOp::kPolygon: return points_record(w, kWmfPolygon, r);
    case MetaOp::kPolyline: return points_record(w, kWmfPolyline, r);
    case MetaOp::kFloodFill: {
      if (!need(4)) return false;
      std::vector<std::uint16_t> words = color_words(v[2]);
      words.insert(words.end(), {s16(v[1]), s16(v[0])});
      w.record(kWmfFloodFill, words);
      return true;
    }
    case MetaOp::kSetPixel: {
      if (!need(3)) return false;
      std::vector<std::uint16_t> words = color_words(v[2]);
      words.insert(words.end(), {s16(v[1]), s16(v[0])});
      w.record(kWmfSetPixel, words);
      return true;
    }
    case MetaOp::kTextOut: {
      if (!need(3) || v[2] < 0) return false;
      const std::uint8_t* text = r.raw(static_cast<std::size_t>(v[2]));
      if (text == nullptr) return false;
      // The full text was already checked against the record; only the written part is cut to
      // 32767 bytes. Three bytes of text give a count of 3, two words of text, then y and x.
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(v[2]), 0x7FFF);
      std::vector<std::uint16_t> words = {static_cast<std::uint16_t>(n)};
      for (std::uint16_t c : byte_words(text, n)) words.push_back(c);
      words.insert(words.end(), {s16(v[1]), s16(v[0])});
      w.record(kWmfTextOut, words);
      return true;
    }
    case MetaOp::kSaveState: return w.record(kWmfSaveDc, {}), true;
    case MetaOp::kRestoreState: return need(1) && (w.record(kWmfRestoreDc, {s16(v[0])}), true);
    case MetaOp::kSetDibBits:
    case MetaOp::kStretchDib: return true;  // bitmaps are not carried
  }
  // Reached only by an op value outside the cases above, which fails the export like a short
  // record.
  return false;
}

// The headers go to a separate buffer, so they need their own low-byte-first writers beside those
// of Writer.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

void placeable_header(std::vector<std::uint8_t>& out, const WmfBounds& b) {
  const std::uint16_t words[10] = {static_cast<std::uint16_t>(kPlaceableKey),
                                   static_cast<std::uint16_t>(kPlaceableKey >> 16),
                                   0,
                                   static_cast<std::uint16_t>(b.left),
                                   static_cast<std::uint16_t>(b.top),
                                   static_cast<std::uint16_t>(b.right),
                                   static_cast<std::uint16_t>(b.bottom),
                                   b.units_per_inch,
                                   0,
                                   0};
  // The checksum is the exclusive or of the ten words before it, so it has to follow them.
  std::uint16_t checksum = 0;
  for (std::uint16_t w : words) {
    put16(out, w);
    checksum ^= w;
  }
  put16(out, checksum);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> wmf_bytes(const Metafile& picture, const std::optional<WmfBounds>& bounds) {
  Writer w;
  const std::vector<std::uint8_t>& bytes = picture.bytes();
  std::size_t at = 0;
  while (at < bytes.size()) {
    // Every record needs its 8 bytes of op and length; a shorter tail counts as cut short. This
    // also keeps the subtraction in the length check below from wrapping.
    if (bytes.size() - at < 8) return std::nullopt;
    std::int32_t op = 0;
    std::int32_t length = 0;
    std::memcpy(&op, bytes.data() + at, 4);
    std::memcpy(&length, bytes.data() + at + 4, 4);
    if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - at - 8) return std::nullopt;
    Values r{bytes.data() + at + 8, static_cast<std::size_t>(length)};
    if (!translate(w, static_cast<MetaOp>(op), r)) return std::nullopt;
    // Steps by the stated length, not by what translate consumed, so extra or skipped values do
    // not shift the next record.
    at += 8 + static_cast<std::size_t>(length);
  }
  // Must come before the totals are taken, since the end record counts in them.
  w.record(kWmfEof, {});

  std::vector<std::uint8_t> out;
  if (bounds) placeable_header(out, *bounds);
  // Nine header words plus the records, without the placeable header: an empty picture has just
  // the three-word end record and gives 12.
  const std::uint32_t total_words = 9 + static_cast<std::uint32_t>(w.records.size() / 2);
  put16(out, 1);       // in memory
  put16(out, 9);       // header words
  put16(out, 0x0300);  // version
  put32(out, total_words);
  put16(out, w.peak_objects);
  put32(out, w.max_record);
  put16(out, 0);
  out.insert(out.end(), w.records.begin(), w.records.end());
  return out;
}

}  // namespace platform

/*
 * Stores drawing calls as a flat byte stream and plays them back into a device context. add()
 * appends a record of operation, payload length and payload; size() and play_records() walk the
 * same layout by jumping from head to head. During playback a RecordReader confines reads to one
 * payload, play_record() turns it into a call, and a Player owns the objects selected on the way.
 * play() brackets this with a saved state. A registry guarded by a mutex maps opaque handles to
 * shared pictures.
 */
#include "platform/dc/metafile.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace platform {
namespace {

constexpr std::size_t kRecordHead = 8;  // operation and payload length
// Limits the vector that read_points() allocates before it knows whether the record really holds
// that many points: 2^20 points of 8 bytes are 8 MB.
constexpr std::int32_t kMaxPoints = 1 << 20;

// Reads the values of one record; every read is bounded by the record.
class RecordReader {
 public:
  RecordReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool ints(std::int32_t* out, std::size_t n) {
    // Dividing what is left, instead of multiplying n, cannot overflow. With 10 bytes left, 10 / 4
    // = 2, so a request for 3 values fails and at_ stays put. at_ never passes size_, so the
    // subtraction cannot wrap.
    if ((size_ - at_) / 4 < n) return false;
    std::memcpy(out, data_ + at_, n * 4);
    at_ += n * 4;
    return true;
  }
  // The pointer leads into the metafile's own bytes and may be unaligned, so structures are copied
  // out with memcpy. For n = 0 it is still non-null, which lets an empty text record play.
  const std::uint8_t* raw(std::size_t n) {
    if (size_ - at_ < n) return nullptr;
    const std::uint8_t* p = data_ + at_;
    at_ += n;
    return p;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Objects created while playing, selected back and deleted at the end.
class Player {
 public:
  explicit Player(Dc& dc) : dc_(dc) {}
  ~Player() {
    // Originals go back first, so that the created objects are no longer selected when they are
    // deleted.
    for (GdiHandle original : originals_) dc_.select_object(original);
    for (GdiHandle handle : created_) delete_object(handle);
  }
  void select(GdiHandle handle, int kind) {
    if (handle == nullptr) return;
    const GdiHandle previous = dc_.select_object(handle);
    created_.push_back(handle);
    // The first selection of a kind replaces an object of the caller, which must be kept for the
    // destructor. Later ones replace objects already listed in created_. Kinds are 0 for pen, 1
    // for brush and 2 for font.
    if (!seen_[kind] && previous != nullptr) {
      originals_.push_back(previous);
      seen_[kind] = true;
    }
  }

 private:
  Dc& dc_;
  std::vector<GdiHandle> created_;
  std::vector<GdiHandle> originals_;
  bool seen_[3] = {false, false, false};
};

std::vector<DcPoint> read_points(RecordReader& r, bool* ok) {
  std::int32_t n = 0;
  std::vector<DcPoint> points;
  if (!r.ints(&n, 1) || n < 0 || n > kMaxPoints) {
    *ok = false;
    return points;
  }
  // DcPoint is filled as a pair of 32-bit values, so its layout is part of the record format. A
  // triangle is the count 3 followed by 24 bytes.
  points.resize(static_cast<std::size_t>(n));
  *ok = r.ints(reinterpret_cast<std::int32_t*>(points.data()), points.size() * 2);
  return points;
}

// Reads a DIB block: header, then its bits, sized from the header.
bool read_dib(RecordReader& r, DibHeader* header, const std::uint8_t** bits) {
  // The header is copied because the record gives no alignment; bits stays a pointer into the
  // record. A negative height marks rows stored top-down, so the block size uses its magnitude.
  const std::uint8_t* h = r.raw(sizeof(DibHeader));
  if (h == nullptr) return false;
  std::memcpy(header, h, sizeof *header);
  if (header->width <= 0 || header->width > 65535 || header->height == 0 || std::abs(header->height) > 65535 ||
      (header->bit_count != 24 && header->bit_count != 32))
    return false;
  *bits = r.raw(dib_stride(header->width, header->bit_count) * static_cast<std::size_t>(std::abs(header->height)));
  return *bits != nullptr;
}

bool play_record(MetaOp op, RecordReader& r, Dc& dc, Player& player) {
  std::int32_t v[10] = {};
  // The cases below read their values first and touch the device only when the payload was long
  // enough. The comma expression drops the call's own result, so a drawing call that fails does
  // not end playback. Surplus payload is ignored, because play_records() advances by the stored
  // length.
  const auto need = [&](std::size_t n) { return r.ints(v, n); };
  switch (op) {
    case MetaOp::kSetRop2: return need(1) && (dc.set_rop2(v[0]), true);
    case MetaOp::kSetBkMode: return need(1) && (dc.set_bk_mode(v[0]), true);
    case MetaOp::kSetBkColor: return need(1) && (dc.set_bk_color(static_cast<ColorRef>(v[0])), true);
    case MetaOp::kSetTextColor: return need(1) && (dc.set_text_color(static_cast<ColorRef>(v[0])), true);
    case MetaOp::kSetPolyFillMode: return need(1) && (dc.set_poly_fill_mode(v[0]), true);
    case MetaOp::kSetStretchMode: return need(1) && (dc.set_stretch_mode(v[0]), true);
    case MetaOp::kSelectPen:
      if (!need(3)) return false;
      player.select(create_pen_ext(v[0], v[1], static_cast<ColorRef>(v[2])), 0);
      return true;
    case MetaOp::kSelectBrush:
      if (!need(2)) return false;
      // A nonzero first value means a hollow brush, and the recorded colour is then ignored.
      player.select(v[0] ? stock_object(kStockNullBrush) : create_solid_brush(static_cast<ColorRef>(v[1])), 1);
      return true;
    case MetaOp::kSelectFont: {
      const std::uint8_t* raw = r.raw(sizeof(LogFont));
      if (raw == nullptr) return false;
      LogFont font;
      std::memcpy(&font, raw, sizeof font);
      player.select(create_font(font), 2);
      return true;
    }
    case MetaOp::kSelectClip: {
      if (!need(4)) return false;
      // This handle is released here and not handed to the Player, which tracks pens, brushes and
      // fonts.
      GdiHandle region = create_rect_region(v[0], v[1], v[2], v[3]);
      dc.select_clip_region(region);
      delete_object(region);
      return true;
    }
    case MetaOp::kClearClip: return dc.select_clip_region(nullptr), true;
    case MetaOp::kSetMapMode: return need(1) && (dc.set_map_mode(v[0]), true);
    case MetaOp::kSetWindowExt: return need(2) && (dc.set_window_ext(v[0], v[1]), true);
    case MetaOp::kSetViewportExt: return need(2) && (dc.set_viewport_ext(v[0], v[1]), true);
    case MetaOp::kSetWindowOrg: return need(2) && (dc.set_window_org(v[0], v[1]), true);
    case MetaOp::kSetViewportOrg: return need(2) && (dc.set_viewport_org(v[0], v[1]), true);
    case MetaOp::kMoveTo: return need(2) && (dc.move_to(v[0], v[1]), true);
    case MetaOp::kLineTo: return need(2) && (dc.line_to(v[0], v[1]), true);
    case MetaOp::kRectangle: return need(4) && (dc.rectangle(v[0], v[1], v[2], v[3]), true);
    case MetaOp::kEllipse: return need(4) && (dc.ellipse(v[0], v[1], v[2], v[3]), true);
    case MetaOp::kArc: return need(8) && (dc.arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]), true);
    case MetaOp::kPolygon:
    case MetaOp::kPolyline: {
      bool ok = false;
      const std::vector<DcPoint> points = read_points(r, &ok);
      if (!ok) return false;
      if (op == MetaOp::kPolygon) dc.polygon(points.data(), static_cast<int>(points.size()));
      else dc.polyline(points.data(), static_cast<int>(points.size()));
      return true;
    }
    case MetaOp::kFloodFill: return need(4) && (dc.flood_fill(v[0], v[1], static_cast<ColorRef>(v[2]), v[3]), true);
    case MetaOp::kSetPixel: return need(3) && (dc.set_pixel(v[0], v[1], static_cast<ColorRef>(v[2])), true);
    case MetaOp::kTextOut: {
      if (!need(3) || v[2] < 0) return false;
      const std::uint8_t* text = r.raw(static_cast<std::size_t>(v[2]));
      if (text == nullptr) return false;
      dc.text_out(v[0], v[1], std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(v[2])));
      return true;
    }
    case MetaOp::kSaveState: return dc.save_state(), true;
    // A positive level would count from the bottom of the target's own stack, where play() has
    // already pushed an entry. Recorders therefore write negative, relative levels, and others are
    // refused.
    case MetaOp::kRestoreState: return need(1) && v[0] < 0 && (dc.restore_state(v[0]), true);
    case MetaOp::kSetDibBits:
    case MetaOp::kStretchDib: {
      // The position values come first, then the header, then the bits. Stretching needs 2 more
      // values for the source width and height.
      const std::size_t n = op == MetaOp::kSetDibBits ? 6 : 8;
      DibHeader header;
      const std::uint8_t* bits = nullptr;
      if (!need(n) || !read_dib(r, &header, &bits)) return false;
      if (op == MetaOp::kSetDibBits) dc.set_dib_bits(v[0], v[1], v[2], v[3], v[4], v[5], header, bits);
      else dc.stretch_dib(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], header, bits);
      return true;
    }
  }
  // Any 32-bit number from the stream can arrive as op, so one without a case ends playback here.
  return false;
}

struct Registry {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, std::shared_ptr<const Metafile>> pictures;
  // Starting above zero keeps a valid handle different from nullptr. Handles run 0x10, 0x20, 0x30
  // and are not handed out again after a delete.
  std::uintptr_t next = 0x10;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void Metafile::add(MetaOp op, std::initializer_list<std::int32_t> values, const void* raw, std::size_t raw_size) {
  const auto head = static_cast<std::int32_t>(op);
  // Text "abc" has 3 values and 3 raw bytes: length 15, 23 bytes with the head. The next record
  // then starts unaligned, which is why fields are copied with memcpy throughout.
  const auto length = static_cast<std::int32_t>(values.size() * 4 + raw_size);
  const std::size_t at = bytes_.size();
  bytes_.resize(at + kRecordHead + static_cast<std::size_t>(length));
  // Taken after the resize, which may have moved the buffer. For the same reason raw must not
  // point into bytes_.
  std::uint8_t* p = bytes_.data() + at;
  std::memcpy(p, &head, 4);
  std::memcpy(p + 4, &length, 4);
  p += kRecordHead;
  for (std::int32_t v : values) {
    std::memcpy(p, &v, 4);
    p += 4;
  }
  if (raw_size > 0) std::memcpy(p, raw, raw_size);
}

std::size_t Metafile::size() const {
  std::size_t count = 0;
  std::size_t at = 0;
  while (bytes_.size() - at >= kRecordHead) {
    std::int32_t length = 0;
    std::memcpy(&length, bytes_.data() + at + 4, 4);
    // A cut record ends the count. Operations are not looked at, so a record counted here can
    // still be refused by play().
    if (length < 0 || static_cast<std::size_t>(length) > bytes_.size() - at - kRecordHead) break;
    at += kRecordHead + static_cast<std::size_t>(length);
    ++count;
  }
  return count;
}

bool Metafile::play(Dc& target) const {
  const int depth = target.save_state();
  const bool whole = play_records(target);
  // The Player inside play_records() has put the original objects back by now. Restoring to the
  // level that save_state() returned also drops saves the records left open.
  target.restore_state(depth);
  return whole;
}

bool Metafile::play_records(Dc& target) const {
  Player player(target);
  std::size_t at = 0;
  while (at < bytes_.size()) {
    if (bytes_.size() - at < kRecordHead) return false;
    std::int32_t op = 0;
    std::int32_t length = 0;
    std::memcpy(&op, bytes_.data() + at, 4);
    std::memcpy(&length, bytes_.data() + at + 4, 4);
    // Compared with what remains after the head, so at never runs past the end. An empty stream
    // skips the loop and counts as whole.
    if (length < 0 || static_cast<std::size_t>(length) > bytes_.size() - at - kRecordHead) return false;
    RecordReader reader(bytes_.data() + at + kRecordHead, static_cast<std::size_t>(length));
    if (!play_record(static_cast<MetaOp>(op), reader, target, player)) return false;
    at += kRecordHead + static_cast<std::size_t>(length);
  }
  return true;
}

MetafileHandle metafile_register(std::shared_ptr<const Metafile> picture) {
  if (!picture) return nullptr;
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  const std::uintptr_t id = r.next;
  r.next += 0x10;
  r.pictures.emplace(id, std::move(picture));
  return reinterpret_cast<MetafileHandle>(id);
}

std::shared_ptr<const Metafile> metafile_get(MetafileHandle handle) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  auto it = r.pictures.find(reinterpret_cast<std::uintptr_t>(handle));
  // The caller gets shared ownership, so a picture being played survives a metafile_delete() from
  // elsewhere.
  return it == r.pictures.end() ? nullptr : it->second;
}

bool metafile_delete(MetafileHandle handle) {
  Registry& r = registry();
  std::lock_guard guard(r.lock);
  // False for a handle that is unknown or already deleted.
  return r.pictures.erase(reinterpret_cast<std::uintptr_t>(handle)) == 1;
}

}  // namespace platform

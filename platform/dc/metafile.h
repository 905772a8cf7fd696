#pragma once
// A recorded picture: the drawing calls of a metafile recorder as a byte
// stream of records (operation, length, values) in logical units, so it can
// be stored, put on the clipboard and played into any device context.
// Bytes from outside are checked record by record; a record that does not
// fit ends the playback.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/dc/dc.h"

namespace platform {

enum class MetaOp : std::int32_t {
  kSetRop2 = 1,
  kSetBkMode,
  kSetBkColor,
  kSetTextColor,
  kSetPolyFillMode,
  kSetStretchMode,
  kSelectPen,
  kSelectBrush,
  kSelectFont,
  kSelectClip,
  kClearClip,
  kSetMapMode,
  kSetWindowExt,
  kSetViewportExt,
  kSetWindowOrg,
  kSetViewportOrg,
  kMoveTo,
  kLineTo,
  kRectangle,
  kEllipse,
  kArc,
  kPolygon,
  kPolyline,
  kFloodFill,
  kSetPixel,
  kTextOut,
  kSetDibBits,
  kStretchDib,
  kSaveState,
  kRestoreState,
};

class Metafile {
 public:
  Metafile() = default;
  explicit Metafile(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // Number of whole records.
  std::size_t size() const;

  // Plays the records into `target` and leaves its state as it was: the
  // objects selected on the way are deselected and deleted again. False when a record was cut
  // short or unknown (the records before it are played).
  bool play(Dc& target) const;

  // Appends one record of 32-bit values and raw bytes.
  void add(MetaOp op, std::initializer_list<std::int32_t> values, const void* raw = nullptr, std::size_t raw_size = 0);

 private:
  bool play_records(Dc& target) const;

  std::vector<std::uint8_t> bytes_;
};

// Metafiles by handle, as clipboard pictures carry them.
struct MetafileTag;
using MetafileHandle = MetafileTag*;
MetafileHandle metafile_register(std::shared_ptr<const Metafile> picture);
std::shared_ptr<const Metafile> metafile_get(MetafileHandle handle);
bool metafile_delete(MetafileHandle handle);

// Block layout of a clipboard metafile picture: mapping mode, extents and
// the metafile's handle.
struct MetafilePicture {
  std::int32_t map_mode = kMapAnisotropic;
  std::int32_t x_ext = 0;
  std::int32_t y_ext = 0;
  std::int32_t reserved = 0;
  std::uint64_t metafile = 0;  // a MetafileHandle
};
static_assert(sizeof(MetafilePicture) == 24, "block layout");

}  // namespace platform

// Rebuilding an item: faces from its generator, then the face colour
// blocks the bridge collected.

#include "scene/bridge/cbusmdl.h"
#include "scene/faces/xleaf.h"
#include "scene/host/scene_host.h"
#include "scene/leaves/generator_table.h"
#include "scene/leaves/xleaves.h"
#include "scene/record/cobjecta.h"

// Returns 0 on every path, so the result does not tell whether faces were made. A null source, or
// the item's own record, rebuilds from the record as it stands. A record of kind 0 returns before
// anything is cleared.
int XLeaves::Build(const COBJECTA* source) {
  if (source != nullptr && source != record_.get()) record_->CopyFrom(source);
  if (record_->kind == kObjectNone) return 0;
  ClearFaces();
  ResetMatrices();
  CBusMDL* bridge = host()->Bridge();
  // Emptied before the generator runs, so that the colours copied below come from this build
  // alone.
  if (bridge != nullptr) bridge->ClearFaceRecords();

  const ItemGenerator generate = generator_for_kind(record_->kind);
  if (generate != nullptr && generate(this) == 1) {
    ParseLimits(record_->limit);
    if (bridge != nullptr) {
      face_colours.clear();
      face_colours.reserve(static_cast<std::size_t>(bridge->face_records.count()) + 10);
      for (const FaceRecord& face_record : bridge->face_records.records()) face_colours.push_back(face_record.colour);
    }
    face_area = 0;
    for (const auto& face : faces_) face_area += face->area;
  }
  if (bridge != nullptr) bridge->ClearFaceRecords();
  return 0;
}

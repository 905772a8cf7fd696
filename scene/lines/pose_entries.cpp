// Entries of the legacy "pose2" and "stage2" lines.
#include <cstring>
#include <string>

#include "scene/record/field_reader.h"
#include "scene/record/text_fields.h"
#include "scene/record/cobjecta.h"

namespace {

const TokSeps& entry_separators() {
  static const TokSeps seps("\t", ",");
  return seps;
}

// Takes six columns, position before rotation, from wherever the reader stands; the caller must
// have read the columns ahead of them.
void read_placement(FieldReader& fields, COBJECTA& record) {
  for (double& value : record.position) value = fields.NextDouble();
  for (double& value : record.rotation) value = fields.NextDouble();
}

}  // namespace

// The entry starts with the name and holds no kind word, so the kind is set here. Null is read as
// an empty entry.
void COBJECTA::ParsePoseLine(const char* entry) {
  std::string copy(entry != nullptr ? entry : "");
  FieldReader fields(copy.data(), entry_separators());
  name.SetField(fields.Next());
  read_placement(fields, *this);
  kind = kObjectPose;
}

// Here trans, specular and the elder name come before the placement: "0.5,0.2,a,1,2,3,0,90,0"
// gives trans 0.5, specular 0.2, position 1, 2, 3 and rotation 0, 90, 0.
void COBJECTA::ParseStageLine(const char* entry) {
  std::string copy(entry != nullptr ? entry : "");
  FieldReader fields(copy.data(), entry_separators());
  colour.trans = fields.NextDouble();
  colour.specular = fields.NextDouble();
  elder_name = set_text_field(elder_name, fields.Next());
  read_placement(fields, *this);
  kind = kObjectStage;
}

#include "scene/tree/generator_table.h"

#include <array>

#include "scene/tree/xleaves.h"
#include "scene/record/object_type.h"

namespace {

struct Generator {
  ItemGenerator make;
  // Whether the pass reads back or moves faces it added (see
  // generator_only_adds_faces); checked against each generator.
  bool (*reads_back)(const XLeaves& item);
};

constexpr auto kNever = [](const XLeaves&) { return false; };

// Indexed by ObjectTypeCode; each generator registers its kind here.
constexpr std::array<Generator, kObjectKaiten + 1> kGenerators = {{
    {nullptr, nullptr},  // kObjectNone
    {nullptr, nullptr},  // kObjectTrunk: a head item has no solid
    {[](XLeaves* item) { return item->MakeBox(); }, kNever},  // kObjectBox
    {[](XLeaves* item) { return item->MakeBall(); }, kNever},  // kObjectBall
    {[](XLeaves* item) { return item->MakeHankyuu(); }, kNever},  // kObjectHankyuu
    {[](XLeaves* item) { return item->MakeSui(); }, kNever},  // kObjectSui
    // A bent tube stands its top on the bent end by turning the top's faces.
    {[](XLeaves* item) { return item->MakeCylinder(); },
     [](const XLeaves& item) { return item.HasBendItem(); }},  // kObjectCylinder
    {[](XLeaves* item) { return item->MakePoly(); }, kNever},  // kObjectPoly
    {[](XLeaves* item) { return item->MakeHpoly(); }, kNever},  // kObjectHpoly
    // A zpoly becomes a poly first and is then built as one.
    {[](XLeaves* item) { return item->MakeZpoly() == 1 ? item->MakePoly() : 0; }, kNever},  // kObjectZpoly
    {[](XLeaves* item) { return item->MakeD3poly(); }, kNever},  // kObjectD3poly
    {[](XLeaves* item) { return item->MakeKaiten(); }, kNever},  // kObjectKaiten
}};

const Generator* entry_for_kind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kGenerators.size())) return nullptr;
  return &kGenerators[static_cast<std::size_t>(kind)];
}

}  // namespace

ItemGenerator generator_for_kind(int kind) {
  const Generator* entry = entry_for_kind(kind);
  return entry != nullptr ? entry->make : nullptr;
}

bool generator_only_adds_faces(const XLeaves& item) {
  const Generator* entry = entry_for_kind(item.record().kind);
  return entry != nullptr && entry->make != nullptr && !entry->reads_back(item);
}

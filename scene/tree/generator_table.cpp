#include "scene/tree/generator_table.h"

#include <array>

#include "scene/tree/xleaves.h"
#include "scene/record/object_type.h"

namespace {

// Indexed by ObjectTypeCode; each generator registers its kind here.
constexpr std::array<ItemGenerator, kObjectKaiten + 1> kGenerators = {
    nullptr,  // kObjectNone
    nullptr,  // kObjectTrunk: a head item has no solid
    [](XLeaves* item) { return item->MakeBox(); },  // kObjectBox
    [](XLeaves* item) { return item->MakeBall(); },  // kObjectBall
    [](XLeaves* item) { return item->MakeHankyuu(); },  // kObjectHankyuu
    [](XLeaves* item) { return item->MakeSui(); },  // kObjectSui
    [](XLeaves* item) { return item->MakeCylinder(); },  // kObjectCylinder
    [](XLeaves* item) { return item->MakePoly(); },  // kObjectPoly
    [](XLeaves* item) { return item->MakeHpoly(); },  // kObjectHpoly
    // A zpoly becomes a poly first and is then built as one.
    [](XLeaves* item) { return item->MakeZpoly() == 1 ? item->MakePoly() : 0; },  // kObjectZpoly
    [](XLeaves* item) { return item->MakeD3poly(); },  // kObjectD3poly
    [](XLeaves* item) { return item->MakeKaiten(); },  // kObjectKaiten
};

}  // namespace

ItemGenerator generator_for_kind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kGenerators.size())) return nullptr;
  return kGenerators[static_cast<std::size_t>(kind)];
}

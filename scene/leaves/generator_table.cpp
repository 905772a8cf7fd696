#include "scene/leaves/generator_table.h"

#include <array>

#include "scene/leaves/xleaves.h"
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
    nullptr,  // kObjectCylinder
    nullptr,  // kObjectPoly
    nullptr,  // kObjectHpoly
    nullptr,  // kObjectZpoly
    nullptr,  // kObjectD3poly
    [](XLeaves* item) { return item->MakeKaiten(); },  // kObjectKaiten
};

}  // namespace

ItemGenerator generator_for_kind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kGenerators.size())) return nullptr;
  return kGenerators[static_cast<std::size_t>(kind)];
}

#include "scene/leaves/generator_table.h"

#include <array>

#include "scene/record/object_type.h"

namespace {

// Indexed by ObjectTypeCode; each generator registers its kind here.
constexpr std::array<ItemGenerator, kObjectKaiten + 1> kGenerators = {
    nullptr,  // kObjectNone
    nullptr,  // kObjectTrunk: a head item has no solid
    nullptr,  // kObjectBox
    nullptr,  // kObjectBall
    nullptr,  // kObjectHankyuu
    nullptr,  // kObjectSui
    nullptr,  // kObjectCylinder
    nullptr,  // kObjectPoly
    nullptr,  // kObjectHpoly
    nullptr,  // kObjectZpoly
    nullptr,  // kObjectD3poly
    nullptr,  // kObjectKaiten
};

}  // namespace

ItemGenerator generator_for_kind(int kind) {
  if (kind < 0 || kind >= static_cast<int>(kGenerators.size())) return nullptr;
  return kGenerators[static_cast<std::size_t>(kind)];
}

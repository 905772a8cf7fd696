#pragma once
// A square face facing a camera at (-200, 0, 0) that looks along +x, on a
// 200 x 200 screen, with normals pointing up so their ticks stand above it.

#include "common/geometry/scene_matrix.h"
#include "scene/tree/xleaf.h"
#include "tests/scene/tree/scene_fixture.h"

namespace scene_test {

struct FacingSquare {
  SceneFixture s;
  XTrunk* trunk = s.NewTrunk("t");
  XLeaves* item = SceneFixture::AddItem(trunk, "i");
  XLeaf* face = nullptr;

  FacingSquare() {
    const ScenePoint eye{-200, 0, 0};
    mat4_translation(&s.host.projection.model_to_view, &eye, -1.0);
    mat4_translation(&s.host.projection.view_to_model, &eye, 1.0);
    view_projection_set_screen(&s.host.projection, 200, 200);
    const ScenePoint square[] = {{0, 50, -50}, {0, -50, -50}, {0, -50, 50}, {0, 50, 50}};
    const ScenePoint up[] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    MaterialColor colour{};
    colour.rgb = 0x3366CC;
    face = item->face(item->AddFace(square, 4, &colour, up, nullptr, 5000));
    trunk->UpdateWorldTransforms(0);
  }
};

}  // namespace scene_test

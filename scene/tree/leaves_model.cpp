// What an item hands to its shape in the 3D model besides the build.

#include "scene/bridge/cbusmdl.h"
#include "scene/host/scene_host.h"
#include "scene/tree/xleaves.h"
#include "scene/tree/xtrunk.h"

void XLeaves::PushMatrixToModel() {
  CBusMDL* bridge = host()->Bridge();
  if (bridge == nullptr || primitive == nullptr) return;
  if (!owner->ItemHasFunctionFlag(0, kFunctionScreenFixed)) {
    bridge->SetPositionMatrix(primitive, world.data());
    return;
  }
  // A screen-fixed trunk scales about the world origin with the window.
  SceneMatrix scaled;
  mat4_scaled_identity(&scaled, host()->WindowScale());
  mat4_multiply(&scaled, world, scaled);
  bridge->SetPositionMatrix(primitive, scaled.data());
}

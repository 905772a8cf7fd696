#pragma once
// The process-wide table behind the flat interface: 16 model slots and the
// one primitive kept for copying shapes between models.

#include "lib3d/model/o3du_modelar.h"

namespace o3dx {

inline constexpr long kModelSlots = 16;

// The model of handle, or null when the handle is out of range or free.
CO3duModelar* model_of(long handle);

// Runs action on the model of handle: 1, or 0 without running it for an
// invalid handle.
template <class Action>
long with_model(long handle, Action action) {
  CO3duModelar* model = model_of(handle);
  if (model == nullptr) return 0;
  action(*model);
  return 1;
}

}  // namespace o3dx

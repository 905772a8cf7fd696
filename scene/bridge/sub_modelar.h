#pragma once
// The program's OpenGL model container: the library's container that knows
// the bridge owning it. Every operation is the library's own.

#include "lib3d/gl/gl_modelar.h"

class CBusMDL;

class sub_CO3duGLModelar : public CO3duGLModelar {
 public:
  sub_CO3duGLModelar() = default;
  ~sub_CO3duGLModelar() override;

  // The library's own draw hooks are kept.
  bool DrawsShapesAsStored() const override { return true; }

  CBusMDL* m_pBus = nullptr;
};

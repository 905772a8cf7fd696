#pragma once
// Writes the primitive of one shape as a Shift_JIS XML file with Japanese
// element and attribute names: draw mode, matrix and dimension, then each
// polygon set with its material, vertices and index triples.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"

#include <cstdint>
#include <cstdio>
#include <string>

class KOBU3D_API CO3duWriteXML {
 public:
  CO3duWriteXML() = default;
  virtual ~CO3duWriteXML();

  // 0 for a null model or a file that cannot be written (the old file then
  // unchanged); else 1. The file is replaced atomically.
  static int WritePrimitive(const char* path, CO3duModelar* model, _OfuPosition* position);
  // The primitive element at the given depth into a file the caller opened;
  // 0 when the file, the model or the write fails.
  static int WritePrimitiveFp(std::FILE* file, CO3duModelar* model, _OfuPosition* position, int depth);

 protected:
  static int WritePrimitiveText(std::string& out, CO3duModelar* model, _OfuPosition* position, int depth);
  static int WriteTrianglePolygons(std::string& out, const CO3duTrianglePolys& polys, int depth);
  static int WriteMaterial(std::string& out, const _OfuMaterial& material, int depth);
  static int WriteColorValude(std::string& out, const OfuColorValue& color, const char* name);
  static int WriteVertex(std::string& out, const _R3idVertex& vertex, int depth);
  static int WriteIndex(std::string& out, const std::uint32_t index[3], int depth);
};

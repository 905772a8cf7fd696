#pragma once
// Reads an OM3 mesh file into a model container: every Primitive chunk as a
// shape of its own, or (single-position mode) the whole file as one new
// shape in world coordinates without the hidden shapes. Textures, camera,
// lights, view settings and shadow light go to the model as well.
//
// The whole file is checked before the model is touched: a chunk running
// past the end, a chunk shorter than its fields, an index triple naming a
// vertex its polygon set does not have, or a texture whose headers promise
// pixels the chunk lacks makes ReadFile fail with the model unchanged.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"

#include <cstddef>
#include <cstdint>

class KOBU3D_API CO3duReadMesh3 {
 public:
  CO3duReadMesh3() = default;
  virtual ~CO3duReadMesh3();

  // 1 for an OM3 file of version 1001 or older.
  static int CheckHeder(const char* fileName);
  static int ReadFile(CO3duModelar& model, const char* fileName, CO3duPosList& positions, int singlePosition);
  static _OfuPosition* ReadFile_Singlepos(CO3duModelar& model, const char* fileName);
  // The file's bytes from its header on; 0 for no bytes or a file that
  // fails the checks above.
  static int ReadData(CO3duModelar& model, const std::uint8_t* data, std::size_t length, CO3duPosList& positions,
                      int singlePosition);

  // Chunk readers: chunk points at the chunk head, length is the checked
  // chunk length.
  static int ReadVertex(CO3duTrianglePolys& polys, const std::uint8_t* chunk, const CO3duPrimitive* primitive);
  static int ReadIndex(CO3duTrianglePolys& polys, const std::uint8_t* chunk);
  static CO3duTrianglePolys* ReadPolygons(CO3duPrimitive& primitive, const std::uint8_t* chunk, int textureOffset);
  static int ReadPrimitive(CO3duPrimitive& primitive, const std::uint8_t* chunk, int length);
  static int ReadTexture(CO3duModelar& model, const std::uint8_t* chunk, int length);
  static int ReadCamera(CO3duModelar& model, const std::uint8_t* chunk);
  static int ReadAxoCamera(CO3duModelar& model, const std::uint8_t* chunk);
  static int ReadLight(CO3duModelar& model, const std::uint8_t* chunk);
  static int ReadShadowLight(CO3duModelar& model, const std::uint8_t* chunk);
  static int ReadEnv(CO3duModelar& model, const std::uint8_t* chunk, int length);
};

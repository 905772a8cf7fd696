#pragma once
// Writes a whole model as an OM3 mesh file: a 96 x 96 preview, the textures,
// the camera, eight lights, every shape's primitive with its polygon sets,
// vertices and indices, the view settings, the axonometric camera and the
// shadow light. The chunk writers append to the file's bytes in memory;
// WriteModel puts them on disk through an atomic replace, so a failed save
// keeps the old file.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/core/ofu_bitmap.h"
#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"

#include <string>

class KOBU3D_API CO3duWriteMesh3 {
 public:
  CO3duWriteMesh3() = default;
  virtual ~CO3duWriteMesh3();

  // truncate 0 keeps the file's bytes and adds the model behind them.
  // 1 when the whole file is in place; 0 when it cannot be read (to add
  // to), written or moved into place, the old file then unchanged.
  static int WriteModel(CO3duModelar& model, const char* fileName, int truncate);

  static int WriteHeader(std::string& out);
  static int WriteImageBmp(CO3duModelar& model, std::string& out);
  static int WriteTexture(const _OfuBitmap& bitmap, std::string& out);
  static int WriteCamera(const _R3idCamera& camera, std::string& out);
  static int WriteLight(const OfuLight& light, int number, std::string& out);
  static int WritePrimitive(CO3duModelar& model, _OfuPosition* position, std::string& out);
  static int WritePolygons(const CO3duTrianglePolys& polys, std::string& out);
  static int WriteVertex(const _R3idVertex& vertex, std::string& out);
  static int WriteIndex(const _R3idVertexIndex& index, std::string& out);
  static int WriteEnv(CO3duModelar& model, std::string& out);
  static int WriteAxoCamera(const _R3idAxoCamera& camera, std::string& out);
  static int WriteShadowLight(const OfuLight& light, std::string& out);
};

#pragma once
// Writes a whole model as a VRML97 text file: lights 1-7, one Shape per
// visible polygon set (positions in world coordinates, the shape's matrix
// applied), and a NavigationInfo whose speed is the largest set's box
// diagonal. The file is replaced atomically.

#include "lib3d/core/o3du_primitive.h"
#include "lib3d/export.h"
#include "lib3d/model/o3du_modelar.h"

#include <string>

class KOBU3D_API CO3duWriteVRML {
 public:
  CO3duWriteVRML() = default;
  virtual ~CO3duWriteVRML();

  // 0 for a null model or a file that cannot be written (the old file then
  // unchanged); else 1.
  static int Write(const char* path, CO3duModelar* model);

 protected:
  static void WriteLight(std::string& out, CO3duModelar* model);
  static void WriteNavigation(std::string& out, OfuLight headlight, double speed);
  // The largest box diagonal of the sets written; 0 for a hidden primitive.
  static double WritePrimitive(std::string& out, const CO3duPrimitive& primitive);
  static double WritePolys(std::string& out, const CO3duTrianglePolys& polys, const OfuMatrix4x4& matrix);
  static double WriteVertex(std::string& out, const CO3duTrianglePolys& polys, const OfuMatrix4x4& matrix);
  static void Write_LINELIST(std::string& out, const CO3duTrianglePolys& polys);
  static void Write_LINESTRIP(std::string& out, const CO3duTrianglePolys& polys);
  static void Write_TRIANGLELIST(std::string& out, const CO3duTrianglePolys& polys);
  static void Write_TRIANGLESTRIP(std::string& out, const CO3duTrianglePolys& polys);
  static void Write_TRIANGLEFAN(std::string& out, const CO3duTrianglePolys& polys);
  static void Write_INDEX(std::string& out, const CO3duTrianglePolys& polys);
  static void WritePolys_COLOR(std::string& out, const CO3duTrianglePolys& polys);
  static void WritePolys_LINECOLOR(std::string& out, const CO3duTrianglePolys& polys);
  static void WritePolys_MAT(std::string& out, const CO3duTrianglePolys& polys);
  static void WriteNormal(std::string& out, const CO3duTrianglePolys& polys, const OfuMatrix4x4& matrix);
};

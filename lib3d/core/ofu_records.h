#pragma once
// Plain value records that the 3D library passes between its parts and to
// the programs that use it. Matrices act on row vectors ([x y z 1] · M,
// translation in elements 12-14), which is OpenGL's column-major order.

#include "lib3d/export.h"

#include <cstdint>

// Lengths, determinants and the like below this count as zero.
constexpr double kOfuZero = 1e-5;

struct KOBU3D_API OfuVector2 {
  int dim = 2;
  double x = 0.0;
  double y = 0.0;

  OfuVector2() = default;
  OfuVector2(double x_, double y_) : x(x_), y(y_) {}
  OfuVector2(const OfuVector2& o) : x(o.x), y(o.y) {}
  // Copies the coordinates; the tag belongs to the object.
  OfuVector2& operator=(const OfuVector2& o) {
    x = o.x;
    y = o.y;
    return *this;
  }
};

struct KOBU3D_API OfuVector3 {
  int dim = 3;
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  OfuVector3() = default;
  OfuVector3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
  OfuVector3(const OfuVector3& o) : x(o.x), y(o.y), z(o.z) {}
  // Copies the coordinates; the tag belongs to the object.
  OfuVector3& operator=(const OfuVector3& o) {
    x = o.x;
    y = o.y;
    z = o.z;
    return *this;
  }
};

struct KOBU3D_API OfuMatrix4x4 {
  double m[16];

  OfuMatrix4x4();  // identity

  // this = this · b (this acts first on row vectors).
  void Multiply(const OfuMatrix4x4& b);
  // v = [x y z 1] · this, divided by the fourth coordinate.
  void TransformPoint(OfuVector3& v) const;
  // Rotations in radians, counter-clockwise about the positive axis; sines
  // and cosines below 1e-5 become exact zeros.
  void SetRotationX(double angle);
  void SetRotationY(double angle);
  void SetRotationZ(double angle);

  // Row a and column b are 1-based.
  double Cofactor(int a, int b) const;
  double Determinant() const;
  // Writes the inverse into out and returns 1; returns 0 and leaves out
  // untouched when |determinant| < 1e-5.
  int Inverse(double out[16]) const;
};

struct KOBU3D_API OfuMatrix3x3 {
  double m[9];

  OfuMatrix3x3();  // identity

  double Cofactor(int a, int b) const;
  double Determinant() const;
  int Inverse(double out[9]) const;
};

struct OfuColorValue {
  float r;
  float g;
  float b;
  float a;
};

struct KOBU3D_API _OfuMaterial {
  OfuColorValue diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  OfuColorValue ambient{1.0f, 1.0f, 1.0f, 1.0f};
  OfuColorValue specular{1.0f, 1.0f, 1.0f, 1.0f};
  OfuColorValue emissive{1.0f, 1.0f, 1.0f, 1.0f};
  float power = 0.0f;
};

struct KOBU3D_API OfuLight {
  int type = 1;  // 1 directional, 0 point
  OfuColorValue diffuse{1.0f, 1.0f, 1.0f, 1.0f};
  OfuColorValue ambient{1.0f, 1.0f, 1.0f, 1.0f};
  OfuColorValue specular{1.0f, 1.0f, 1.0f, 1.0f};
  OfuVector3 position;
  OfuVector3 direction;
  int on = 1;
  float attenuation = 0.0001f;
};

// Perspective camera; the field of view is vertical, in degrees.
struct KOBU3D_API _R3idCamera {
  OfuVector3 eye;
  OfuVector3 target;
  double fieldOfView = 0.0;
  double nearClip = 0.0;
  double farClip = 0.0;
  double aspect = 0.0;
};

// Parallel-projection camera; width and height of the viewed window in
// world units.
struct KOBU3D_API _R3idAxoCamera {
  OfuVector3 eye;
  OfuVector3 target;
  double width = 0.0;
  double height = 0.0;
  double nearClip = 0.0;
  double farClip = 0.0;
};

// a·x + b·y + c·z + d = 0.
struct OfuPlane {
  double a;
  double b;
  double c;
  double d;
};

struct KOBU3D_API OfuLine {
  int dim = 3;
  OfuVector3 direction;
  OfuVector3 point;
};

struct KOBU3D_API _R3idVertex {
  OfuVector3 position;
  OfuVector3 normal;
  OfuColorValue color{1.0f, 1.0f, 1.0f, 1.0f};
  OfuVector2 texture;
};

struct _R3idVertexIndex {
  std::uint32_t index[3];
};

struct _OFURECT {
  int left;
  int top;
  int right;
  int bottom;
};

struct _OFUDRECT {
  double left;
  double top;
  double right;
  double bottom;
};

struct _R3idViewport {
  int x;
  int y;
  int width;
  int height;
};

#pragma once
// Geometry that a shape is described with before it becomes triangles:
// flat polygons (with or without holes), polygons in the plane, extrusions
// and finite columns. Copies are deep; assignment keeps the object's own
// type code.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

// Type codes the converters dispatch on.
enum : int {
  OFU_GEOMETRY = 0,
  OFU_POLYGON = 3,
  OFU_POLYGON_2D = 4,
  OFU_HOLE_POLYGON = 5,
  OFU_HOLE_POLYGON_2D = 6,
  OFU_EXTRUDED = 7,
  OFU_HOLE_EXTRUDED = 8,
  OFU_FINITE_COLUMN = 10,
};

class KOBU3D_API COfuGeometry {
 public:
  COfuGeometry();
  COfuGeometry(const COfuGeometry& other);
  COfuGeometry& operator=(const COfuGeometry& other);
  virtual ~COfuGeometry();
  // A new object of this object's own class, assigned from it; the caller
  // owns it.
  virtual COfuGeometry* Clone() const;

  int m_type;
  _OfuMaterial m_material;
  double m_textureWidth;   // world length of one texture repeat along u; 0 gives u = 0
  double m_textureHeight;  // the same along v
  int m_textureNo;         // counted from 1; 0 none
};

class KOBU3D_API COfuPolygon : public COfuGeometry {
 public:
  COfuPolygon();
  COfuPolygon(const COfuPolygon& other);
  COfuPolygon& operator=(const COfuPolygon& other);
  ~COfuPolygon() override;
  COfuGeometry* Clone() const override;

  COfuArray<OfuVector3> m_points;
  OfuVector3 m_textureDir;  // zero leaves the texture unturned
  OfuVector3 m_textureOffset;
};

class KOBU3D_API COfuPolygon2D : public COfuGeometry {
 public:
  COfuPolygon2D();
  COfuPolygon2D(const COfuPolygon2D& other);
  COfuPolygon2D& operator=(const COfuPolygon2D& other);
  ~COfuPolygon2D() override;
  COfuGeometry* Clone() const override;

  COfuArray<OfuVector2> m_points;
};

class KOBU3D_API COfuHolePolygon : public COfuPolygon {
 public:
  COfuHolePolygon();
  COfuHolePolygon(const COfuHolePolygon& other);
  COfuHolePolygon& operator=(const COfuHolePolygon& other);
  ~COfuHolePolygon() override;
  COfuGeometry* Clone() const override;

  COfuArray<COfuPolygon> m_holes;
  // The texture pair of the whole polygon with holes; it hides the pair of
  // the outline, which is kept and copied as well.
  OfuVector3 m_textureDir;
  OfuVector3 m_textureOffset;
};

class KOBU3D_API COfuHolePolygon2D : public COfuPolygon2D {
 public:
  COfuHolePolygon2D();
  COfuHolePolygon2D(const COfuHolePolygon2D& other);
  COfuHolePolygon2D& operator=(const COfuHolePolygon2D& other);
  ~COfuHolePolygon2D() override;
  COfuGeometry* Clone() const override;

  COfuArray<COfuPolygon2D> m_holes;
};

class KOBU3D_API COfuExtruded : public COfuGeometry {
 public:
  COfuExtruded();
  COfuExtruded(const COfuExtruded& other);
  COfuExtruded& operator=(const COfuExtruded& other);
  ~COfuExtruded() override;
  COfuGeometry* Clone() const override;

  COfuPolygon m_startFace;
  COfuPolygon m_endFace;
  int m_closeStart;  // the face becomes a cap
  int m_closeEnd;
  OfuVector3 m_sideTextureDir;  // u direction of the walls' texture when not zero
};

class KOBU3D_API COfuHoleExtruded : public COfuGeometry {
 public:
  COfuHoleExtruded();
  COfuHoleExtruded(const COfuHoleExtruded& other);
  COfuHoleExtruded& operator=(const COfuHoleExtruded& other);
  ~COfuHoleExtruded() override;
  COfuGeometry* Clone() const override;

  COfuHolePolygon m_startFace;
  COfuHolePolygon m_endFace;
  int m_closeStart;
  int m_closeEnd;
  OfuVector3 m_sideTextureDir;
};

// A cross-section swept along an axis and cut by two planes.
class KOBU3D_API COfuFiniteColumn : public COfuGeometry {
 public:
  COfuFiniteColumn();
  COfuFiniteColumn(const COfuFiniteColumn& other);
  COfuFiniteColumn& operator=(const COfuFiniteColumn& other);
  ~COfuFiniteColumn() override;
  COfuGeometry* Clone() const override;

  COfuPolygon m_section;
  OfuVector3 m_axis;  // need not be unit length
  OfuPlane m_bottomPlane;
  OfuPlane m_topPlane;
};

/*
 * Gives each geometry class its type code, its assignment and, through one macro, its copy
 * constructor, destructor and Clone. A derived constructor runs the base constructor first and
 * then puts its own code over the base's. Copying goes the same way and then through the class's
 * own operator=, so a data member that is not listed in an assignment is lost from every copy. A
 * derived assignment hands the inherited members to its base class and then copies its own.
 */
#include "lib3d/shape/ofu_geometry.h"

// Copying is construction followed by assignment, so a copy carries its
// own class's type code; Clone copies through the virtual slot.
#define OFU_DEFINE_GEOMETRY_COPY(CLASS)                         \
  CLASS::CLASS(const CLASS& other) : CLASS() { *this = other; } \
  CLASS::~CLASS() = default;                                    \
  COfuGeometry* CLASS::Clone() const { return new CLASS(*this); }

namespace {

// The two extrusions differ only in the kind of their faces.
template <class Extrusion>
Extrusion& assign_extrusion(Extrusion& to, const Extrusion& from) {
  // The call is qualified because a plain assignment here would pick the class's own operator=,
  // which calls this function again without end. The faces are assigned by their own class, so
  // faces with holes bring their holes along.
  to.COfuGeometry::operator=(from);
  to.m_startFace = from.m_startFace;
  to.m_endFace = from.m_endFace;
  to.m_closeStart = from.m_closeStart;
  to.m_closeEnd = from.m_closeEnd;
  to.m_sideTextureDir = from.m_sideTextureDir;
  return to;
}

}  // namespace

COfuGeometry::COfuGeometry() : m_type(OFU_GEOMETRY), m_textureWidth(0.0), m_textureHeight(0.0), m_textureNo(0) {}

// m_type is left out: a COfuPolygon assigned from a COfuHolePolygon keeps code 3 and does not take
// 5.
COfuGeometry& COfuGeometry::operator=(const COfuGeometry& other) {
  m_material = other.m_material;
  m_textureWidth = other.m_textureWidth;
  m_textureHeight = other.m_textureHeight;
  m_textureNo = other.m_textureNo;
  return *this;
}
OFU_DEFINE_GEOMETRY_COPY(COfuGeometry)

COfuPolygon::COfuPolygon() { m_type = OFU_POLYGON; }

COfuPolygon& COfuPolygon::operator=(const COfuPolygon& other) {
  COfuGeometry::operator=(other);
  m_points.Copy(other.m_points);
  m_textureDir = other.m_textureDir;
  m_textureOffset = other.m_textureOffset;
  return *this;
}
OFU_DEFINE_GEOMETRY_COPY(COfuPolygon)

COfuPolygon2D::COfuPolygon2D() { m_type = OFU_POLYGON_2D; }

COfuPolygon2D& COfuPolygon2D::operator=(const COfuPolygon2D& other) {
  COfuGeometry::operator=(other);
  m_points.Copy(other.m_points);
  return *this;
}
OFU_DEFINE_GEOMETRY_COPY(COfuPolygon2D)

COfuHolePolygon::COfuHolePolygon() { m_type = OFU_HOLE_POLYGON; }

COfuHolePolygon& COfuHolePolygon::operator=(const COfuHolePolygon& other) {
  COfuPolygon::operator=(other);
  m_holes.Copy(other.m_holes);
  // The plain names mean this class's own pair here; the base call above has copied only the
  // outline's.
  m_textureDir = other.m_textureDir;
  m_textureOffset = other.m_textureOffset;
  return *this;
}
OFU_DEFINE_GEOMETRY_COPY(COfuHolePolygon)

COfuHolePolygon2D::COfuHolePolygon2D() { m_type = OFU_HOLE_POLYGON_2D; }

COfuHolePolygon2D& COfuHolePolygon2D::operator=(const COfuHolePolygon2D& other) {
  COfuPolygon2D::operator=(other);
  m_holes.Copy(other.m_holes);
  return *this;
}
OFU_DEFINE_GEOMETRY_COPY(COfuHolePolygon2D)

COfuExtruded::COfuExtruded() : m_closeStart(0), m_closeEnd(0) { m_type = OFU_EXTRUDED; }

COfuExtruded& COfuExtruded::operator=(const COfuExtruded& other) { return assign_extrusion(*this, other); }
OFU_DEFINE_GEOMETRY_COPY(COfuExtruded)

COfuHoleExtruded::COfuHoleExtruded() : m_closeStart(0), m_closeEnd(0) { m_type = OFU_HOLE_EXTRUDED; }

COfuHoleExtruded& COfuHoleExtruded::operator=(const COfuHoleExtruded& other) {
  return assign_extrusion(*this, other);
}
OFU_DEFINE_GEOMETRY_COPY(COfuHoleExtruded)

COfuFiniteColumn::COfuFiniteColumn() : m_bottomPlane{0, 0, 0, 0}, m_topPlane{0, 0, 0, 0} {
  m_type = OFU_FINITE_COLUMN;
}

COfuFiniteColumn& COfuFiniteColumn::operator=(const COfuFiniteColumn& other) {
  COfuGeometry::operator=(other);
  m_section = other.m_section;
  m_axis = other.m_axis;
  m_bottomPlane = other.m_bottomPlane;
  m_topPlane = other.m_topPlane;
  return *this;
}
OFU_DEFINE_GEOMETRY_COPY(COfuFiniteColumn)

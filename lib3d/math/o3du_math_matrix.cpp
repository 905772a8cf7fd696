/*
 * Builds view matrices step by step: the eye goes to the origin, a turn about z brings the view
 * direction over +y, and a turn about x lays it on -z. The perspective matrix continues from that
 * view, and the class functions only unpack a camera for the two free ones.
 */
#include "lib3d/math/o3du_math_matrix.h"

#include "lib3d/math/matrix_builders.h"
#include "lib3d/math/ofu_vector_math.h"

#include <cmath>
#include <numbers>

void R3idLookAtMatrix(const OfuVector3& from, const OfuVector3& to, double shift, OfuMatrix4x4& out) {
  OfuMatrix4x4 view = OfuTranslation(-from.x, -from.y, -from.z);
  OfuVector3 direction;
  SubtractOfuVector3(direction, to, from);
  double elevation = 0.0, azimuth = 0.0;
  const int answer = GetPolarAngles(direction, elevation, azimuth);
  OfuMatrix4x4 turn;
  // A vertical direction has no azimuth to undo. Looking straight down, the x turn below is zero
  // too.
  if (answer != 2) {
    turn.SetRotationZ(std::numbers::pi / 2 - azimuth);
    view.Multiply(turn);
  }
  turn.SetRotationX(-(std::numbers::pi / 2 + elevation));
  view.Multiply(turn);
  view.Multiply(OfuTranslation(0.0, 0.0, shift));
  out = view;
}

void R3idPerspectiveMatrix(const OfuVector3& eye, const OfuVector3& target, double shift, double fieldOfView,
                           OfuMatrix4x4& out) {
  OfuMatrix4x4 m;
  R3idLookAtMatrix(eye, target, shift, m);
  OfuMatrix4x4 negateZ;
  negateZ.m[10] = -1.0;
  m.Multiply(negateZ);
  const double t = std::tan(fieldOfView / 2 * std::numbers::pi / 180.0);
  OfuMatrix4x4 projection;
  // The fourth component becomes z * t, which the point transform divides by. At 90 degrees t is
  // 1, so y 3 at z 3 lands on 1.
  projection.m[10] = t;
  projection.m[11] = t;
  projection.m[14] = -shift * t;
  projection.m[15] = 0.0;
  m.Multiply(projection);
  out = m;
}

CO3duMathMatrix::~CO3duMathMatrix() = default;

void CO3duMathMatrix::GetToViewMatrix(const _R3idCamera& camera, double shift, OfuMatrix4x4& out) {
  R3idLookAtMatrix(camera.eye, camera.target, shift, out);
}

void CO3duMathMatrix::GetPerspectiveMatrix(const _R3idCamera& camera, double shift, OfuMatrix4x4& out) {
  R3idPerspectiveMatrix(camera.eye, camera.target, shift, camera.fieldOfView, out);
}

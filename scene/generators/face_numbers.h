#pragma once
// The numbers generators give their faces (paste lists, face colours and
// figures find faces by them), plus an index along curved surfaces, and
// the shapes a wrapped paste is laid out for.

namespace face_numbers {

inline constexpr int kBottom = 1000;
inline constexpr int kTop = 2000;
inline constexpr int kStart = 3000;  // left side, start cut
inline constexpr int kEnd = 4000;    // right side, end cut
inline constexpr int kOuter = 5000;  // front, outer surface
inline constexpr int kInner = 6000;  // back, inner surface

// Shape argument of XLeaves::FindWrappedPasteItem.
inline constexpr int kWrappedTriangle = 3;
inline constexpr int kWrappedQuad = 4;

}  // namespace face_numbers

#pragma once
// The seven list classes of the library's public interface. Each wraps one
// COfuArray and forwards to it; copies are element-wise.

#include "lib3d/core/ofu_array.h"
#include "lib3d/core/ofu_records.h"
#include "lib3d/export.h"

struct _OfuPosition;
class CO3duTrianglePolys;

// The members every list shares. Assignment and += return a copy of the
// list by value, as the library's interface has always done.
template <class LIST, class TYPE>
class O3duList {
 public:
  TYPE& operator[](int index) { return m_array[index]; }
  const TYPE& operator[](int index) const { return m_array[index]; }
  LIST operator+=(const LIST& other) {
    m_array.Append(other.m_array);
    return static_cast<LIST&>(*this);
  }
  int Add(const TYPE& value) { return m_array.Add(value); }
  int GetSize() const { return m_array.GetSize(); }
  void RemoveAll() { m_array.SetSize(0, -1); }
  void RemoveAt(int index, int count) { m_array.RemoveAt(index, count); }
  void SetSize(int newSize, int growBy) { m_array.SetSize(newSize, growBy); }

  COfuArray<TYPE> m_array;

 protected:
  LIST AssignFrom(const LIST& other) {
    m_array.Copy(other.m_array);
    return static_cast<LIST&>(*this);
  }
};

#define KOBU3D_DECLARE_LIST(LIST, TYPE)                               \
  class KOBU3D_API LIST : public O3duList<LIST, TYPE> {               \
   public:                                                            \
    LIST();                                                           \
    LIST(const LIST& other);                                          \
    virtual ~LIST();                                                  \
    LIST operator=(const LIST& other) { return AssignFrom(other); }   \
  }

KOBU3D_DECLARE_LIST(CO3duIntegerList, int);
KOBU3D_DECLARE_LIST(CO3duPoint2List, OfuVector2);
KOBU3D_DECLARE_LIST(CO3duPoint3List, OfuVector3);
KOBU3D_DECLARE_LIST(CO3duPolygonList, CO3duTrianglePolys);
KOBU3D_DECLARE_LIST(CO3duPosList, _OfuPosition*);
KOBU3D_DECLARE_LIST(CO3duVertexIndexList, _R3idVertexIndex);
KOBU3D_DECLARE_LIST(CO3duVertexList, _R3idVertex);

#undef KOBU3D_DECLARE_LIST

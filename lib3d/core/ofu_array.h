#pragma once
// COfuArray: the growable array behind every collection of the 3D library.
// Growth adds an eighth of the size (4 to 1024 elements) unless a grow-by
// is set, and relocation is a raw move of the elements' bytes, so filling
// element by element stays cheap. Elements that own resources are
// constructed and destroyed; plain elements start as zero bytes.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class TYPE, class ARG_TYPE = const TYPE&>
class COfuArray {
 public:
  COfuArray() = default;
  COfuArray(const COfuArray& other) { Copy(other); }
  COfuArray& operator=(const COfuArray& other) {
    Copy(other);
    return *this;
  }
  ~COfuArray() { SetSize(0, -1); }

  int GetSize() const { return m_nSize; }
  int GetCapacity() const { return m_nMaxSize; }
  int GetGrowBy() const { return m_nGrowBy; }
  TYPE* GetData() { return m_pData; }
  const TYPE* GetData() const { return m_pData; }
  // Unchecked: index must lie in 0 .. size - 1.
  TYPE& operator[](int index) { return m_pData[index]; }
  const TYPE& operator[](int index) const { return m_pData[index]; }

  // A grow-by of -1 keeps the stored one. A negative size, or a buffer that
  // cannot be had, leaves the array as it was.
  void SetSize(int newSize, int growBy = -1);
  void RemoveAll() { SetSize(0, -1); }
  void Copy(const COfuArray& source);
  // Returns the index of the first appended element; the source may be this
  // array.
  int Append(const COfuArray& source);
  // The value may be an element of this array.
  void SetAtGrow(int index, ARG_TYPE value);
  int Add(ARG_TYPE value) {
    const int index = m_nSize;
    SetAtGrow(index, value);
    return index;
  }
  // Removes count elements from index; out-of-range parts are ignored.
  void RemoveAt(int index, int count = 1);
  // Trades buffers with other: lets a caller keep a buffer's room while
  // the element that held it goes.
  void Swap(COfuArray& other) noexcept {
    std::swap(m_pData, other.m_pData);
    std::swap(m_nSize, other.m_nSize);
    std::swap(m_nMaxSize, other.m_nMaxSize);
    std::swap(m_nGrowBy, other.m_nGrowBy);
  }

 private:
  // Elements that own something are constructed; the rest start zeroed.
  // (A function, so that the element type may still be incomplete where the
  // array is declared.)
  static constexpr bool Constructed() { return !std::is_trivially_destructible_v<TYPE>; }

  static void InitElements(TYPE* p, int count) {
    if constexpr (Constructed()) {
      for (int i = 0; i < count; ++i) ::new (static_cast<void*>(p + i)) TYPE;
    } else {
      std::memset(static_cast<void*>(p), 0, sizeof(TYPE) * static_cast<std::size_t>(count));
    }
  }
  static void DestroyElements(TYPE* p, int count) {
    if constexpr (Constructed()) {
      for (int i = 0; i < count; ++i) p[i].~TYPE();
    }
  }
  static TYPE* Allocate(int count) {
    return static_cast<TYPE*>(std::malloc(sizeof(TYPE) * static_cast<std::size_t>(count)));
  }

  TYPE* m_pData = nullptr;
  int m_nSize = 0;
  int m_nMaxSize = 0;
  int m_nGrowBy = 0;
};

template <class TYPE, class ARG_TYPE>
void COfuArray<TYPE, ARG_TYPE>::SetSize(int newSize, int growBy) {
  if (newSize < 0) return;
  if (growBy != -1) m_nGrowBy = growBy;
  if (newSize == 0) {
    DestroyElements(m_pData, m_nSize);
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
    return;
  }
  if (m_pData == nullptr) {
    TYPE* data = Allocate(newSize);
    if (data == nullptr) return;
    InitElements(data, newSize);
    m_pData = data;
    m_nMaxSize = newSize;
  } else if (newSize <= m_nMaxSize) {
    if (newSize > m_nSize) {
      InitElements(m_pData + m_nSize, newSize - m_nSize);
    } else {
      DestroyElements(m_pData + newSize, m_nSize - newSize);
    }
  } else {
    const int step = m_nGrowBy != 0 ? m_nGrowBy : std::clamp(m_nSize / 8, 4, 1024);
    const long long grown = static_cast<long long>(m_nMaxSize) + step;
    const int capacity = newSize > grown ? newSize : static_cast<int>(std::min<long long>(grown, 0x7FFFFFFF));
    // Elements are relocated as raw bytes (none of them refers to itself),
    // which lets the allocator grow large buffers in place.
    TYPE* data = static_cast<TYPE*>(
        std::realloc(static_cast<void*>(m_pData), sizeof(TYPE) * static_cast<std::size_t>(capacity)));
    if (data == nullptr) return;
    InitElements(data + m_nSize, newSize - m_nSize);
    m_pData = data;
    m_nMaxSize = capacity;
  }
  m_nSize = newSize;
}

template <class TYPE, class ARG_TYPE>
void COfuArray<TYPE, ARG_TYPE>::Copy(const COfuArray& source) {
  if (&source == this) return;
  SetSize(source.m_nSize, -1);
  const int count = std::min(m_nSize, source.m_nSize);
  for (int i = 0; i < count; ++i) m_pData[i] = source.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
int COfuArray<TYPE, ARG_TYPE>::Append(const COfuArray& source) {
  const int oldSize = m_nSize;
  const int count = source.m_nSize;
  SetSize(oldSize + count, -1);
  if (m_nSize != oldSize + count) return oldSize;
  // Read through source after the resize: when source is this array its
  // buffer may have moved.
  for (int i = 0; i < count; ++i) m_pData[oldSize + i] = source.m_pData[i];
  return oldSize;
}

template <class TYPE, class ARG_TYPE>
void COfuArray<TYPE, ARG_TYPE>::SetAtGrow(int index, ARG_TYPE value) {
  if (index < 0) return;
  if (index < m_nSize) {
    m_pData[index] = value;
    return;
  }
  TYPE copy;
  copy = value;
  SetSize(index + 1, -1);
  if (index < m_nSize) m_pData[index] = copy;
}

template <class TYPE, class ARG_TYPE>
void COfuArray<TYPE, ARG_TYPE>::RemoveAt(int index, int count) {
  if (index < 0 || count <= 0 || index >= m_nSize) return;
  count = std::min(count, m_nSize - index);
  DestroyElements(m_pData + index, count);
  std::memmove(static_cast<void*>(m_pData + index), static_cast<const void*>(m_pData + index + count),
               sizeof(TYPE) * static_cast<std::size_t>(m_nSize - index - count));
  m_nSize -= count;
}

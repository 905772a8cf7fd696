/*
 * Carries out the container's operations on single shapes: adding, changing, reordering and
 * removing them, and reading or writing their matrices, layers and properties. A position is
 * resolved to its entity first, and the accessors do nothing or return a default when there is
 * none. Work on geometry goes through a short-lived device over the scene, while plain attributes
 * are written straight to the entity. Edits that affect drawing batches or picking end in
 * ShapeChanged, which marks both as out of date.
 */
#include "lib3d/gl/gl_device.h"
#include "lib3d/gl/gl_modelar.h"

namespace {

CO3duGLEntity* entity_of(const _OfuPosition* position) { return CO3duGLStructure::EntityOf(position); }

}  // namespace

void CO3duGLModelar::ShapeChanged(_OfuPosition* position) {
  CO3duGLEntity* entity = entity_of(position);
  if (entity == nullptr) return;
  // Both marks are needed: the flag concerns the batch the shape is drawn from, the pick index is
  // told separately, and either one alone would leave the other working from the old shape.
  entity->m_batchDirty = true;
  m_structure.m_pickIndex.ShapeChanged(position);
}

_OfuPosition* CO3duGLModelar::AddPrimitive(CO3duPrimitive& primitive) {
  if (m_pScene == nullptr) return nullptr;
  CO3duGLDevice device(m_pScene);
  return device.AddPrimitive(&m_structure, primitive);
}

_OfuPosition* CO3duGLModelar::AddPrimitive(CO3duPrimitive& primitive, const CO3duGLVertexSource& vertices) {
  // A null from MakeEntity passes through AddEntity, so a failure in either step comes back as a
  // null position.
  return AddEntity(MakeEntity(primitive, vertices));
}

std::unique_ptr<CO3duGLEntity> CO3duGLModelar::MakeEntity(CO3duPrimitive& primitive,
                                                        const CO3duGLVertexSource& vertices) const {
  // The scene pointer is read without a lock, so Initialize and Finalize must not replace or
  // delete the scene while another thread is making a shape.
  if (m_pScene == nullptr) return nullptr;
  const CO3duGLDevice device(m_pScene);
  return device.MakeEntity(primitive, &vertices);
}

_OfuPosition* CO3duGLModelar::AddEntity(std::unique_ptr<CO3duGLEntity> shape) {
  // release() hands the entity over to the structure's list; from here on the caller's pointer no
  // longer owns it.
  return shape != nullptr ? m_structure.AddTail(shape.release()) : nullptr;
}

_OfuPosition* CO3duGLModelar::ChangePrimitive(_OfuPosition* position, CO3duPrimitive& primitive, long parts) {
  if (m_pScene != nullptr && entity_of(position) != nullptr) {
    CO3duGLDevice device(m_pScene);
    device.ChangePrimitive(&m_structure, position, primitive, parts);
    // Marked only after the device has made the change, so that nothing is flagged when the scene
    // or the shape is absent. The position is returned in either case and therefore does not tell
    // whether anything changed.
    ShapeChanged(position);
  }
  return position;
}

void CO3duGLModelar::GetPrimitive(_OfuPosition* position, CO3duPrimitive& primitive, long parts) {
  // Polygon sets already in the caller's primitive are dropped first, so the result does not mix
  // them with the shape's own.
  primitive.m_polygonList.RemoveAll();
  CO3duGLDevice device(m_pScene);
  device.GetPrimitive(&m_structure, position, primitive, parts);
}

long CO3duGLModelar::GetDrawMode(_OfuPosition*& position) {
  const CO3duGLEntity* entity = entity_of(position);
  return entity != nullptr ? entity->m_drawMode : -1;
}

void CO3duGLModelar::SetDrawMode(_OfuPosition*& position, long mode) {
  if (CO3duGLEntity* entity = entity_of(position)) {
    // The mode is stored in 32 bits. Its hidden and no-extent bits also decide whether the shape
    // is measured, as well as how it is drawn.
    entity->m_drawMode = static_cast<std::int32_t>(mode);
    ShapeChanged(position);
  }
}

void CO3duGLModelar::MoveShape(_OfuPosition* position, OfuMatrix4x4& matrix) {
  CO3duGLDevice device(m_pScene);
  device.MoveEntity(entity_of(position), matrix);
  ShapeChanged(position);
}

void CO3duGLModelar::RemoveShapeAt(_OfuPosition*& position) {
  CO3duGLDevice device(m_pScene);
  device.RemoveShape(&m_structure, position);
  // The caller's variable is cleared because the position no longer names a shape; other copies of
  // it are not updated and must not be used again.
  position = nullptr;
}

// The scene, the context and the view state stay, so shapes can be added again without another
// Initialize.
void CO3duGLModelar::RemoveShapeAll() { m_structure.Destroy(); }

void CO3duGLModelar::MoveDepthToHead(_OfuPosition*& position) {
  CO3duGLEntity* entity = entity_of(position);
  if (entity == nullptr) return;
  // The entity is fetched before its node is removed, then the same entity is put back under a new
  // node. The caller's position is replaced by that one, so copies held elsewhere go stale.
  m_structure.RemoveAt(position);
  position = m_structure.AddHead(entity);
}

void CO3duGLModelar::MoveDepthToTail(_OfuPosition*& position) {
  CO3duGLEntity* entity = entity_of(position);
  if (entity == nullptr) return;
  m_structure.RemoveAt(position);
  position = m_structure.AddTail(entity);
}

void CO3duGLModelar::GetPosArray(CO3duPosList& positions) {
  positions.SetSize(m_structure.GetCount(), -1);
  int i = 0;
  // Positions are written from head to tail. The second bound keeps the writes inside the array
  // should it hold fewer places than the list has nodes.
  for (_OfuPosition* node = m_structure.GetHead(); node != nullptr && i < positions.GetSize(); node = node->next) {
    positions[i++] = node;
  }
}

void CO3duGLModelar::SetOffset(OfuVector3& offset) { m_structure.m_offset = offset; }

unsigned int CO3duGLModelar::GetLayer(_OfuPosition* position) {
  const CO3duGLEntity* entity = entity_of(position);
  return entity != nullptr ? entity->m_layer : 0;
}

void CO3duGLModelar::SetLayer(_OfuPosition* position, unsigned int layer) {
  if (CO3duGLEntity* entity = entity_of(position)) entity->m_layer = layer;
}

void CO3duGLModelar::GetMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) {
  if (const CO3duGLEntity* entity = entity_of(position)) matrix = entity->m_matrix;
}

void CO3duGLModelar::SetMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) {
  if (CO3duGLEntity* entity = entity_of(position)) {
    entity->m_matrix = matrix;
    // The shadow has a flag of its own, which ShapeChanged does not set; without this line the
    // shadow would not be marked for the new matrix.
    entity->m_shadowDirty = 1;
    ShapeChanged(position);
  }
}

void CO3duGLModelar::GetTexMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) {
  if (const CO3duGLEntity* entity = entity_of(position)) matrix = entity->TexMatrix();
}

void CO3duGLModelar::SetTexMatrix(_OfuPosition* position, OfuMatrix4x4& matrix) {
  if (CO3duGLEntity* entity = entity_of(position)) entity->SetTexMatrix(matrix);
}

void CO3duGLModelar::SetProp1(_OfuPosition* position, int key, int value) {
  if (CO3duGLEntity* entity = entity_of(position)) entity->m_intProps.Set(key, value);
}

int CO3duGLModelar::GetProp1(_OfuPosition* position, int key, int& value) {
  // Zeroed first, so the caller never reads an old value when the position has no shape. The
  // return value, not a zero, tells whether the key was found.
  value = 0;
  const CO3duGLEntity* entity = entity_of(position);
  return entity != nullptr ? entity->m_intProps.Lookup(key, value) : 0;
}

void CO3duGLModelar::SetProp3(_OfuPosition* position, int key, std::uint64_t value) {
  if (CO3duGLEntity* entity = entity_of(position)) entity->m_int64Props.Set(key, value);
}

int CO3duGLModelar::GetProp3(_OfuPosition* position, int key, std::uint64_t& value) {
  value = 0;
  const CO3duGLEntity* entity = entity_of(position);
  return entity != nullptr ? entity->m_int64Props.Lookup(key, value) : 0;
}

unsigned long CO3duGLModelar::GetProp2(_OfuPosition* position, const void* key, unsigned long keyLength,
                                       void* buffer, unsigned long bufferLength) const {
  const CO3duGLEntity* entity = entity_of(position);
  // Where unsigned long has 64 bits, a key length of 0x100000004 would narrow to 4 and look up a
  // different key, so it is refused.
  if (entity == nullptr || keyLength > 0xFFFFFFFFul) return 0;
  // An oversized buffer is merely treated as smaller, since using less room than the caller offers
  // does no harm.
  const auto capacity = static_cast<std::uint32_t>(bufferLength > 0xFFFFFFFFul ? 0xFFFFFFFFul : bufferLength);
  return entity->m_props.Get(key, static_cast<std::uint32_t>(keyLength), buffer, capacity);
}

int CO3duGLModelar::SetProp2(_OfuPosition* position, const void* key, unsigned long keyLength, const void* value,
                             unsigned long valueLength) {
  CO3duGLEntity* entity = entity_of(position);
  // The value's length is refused rather than clamped, because a clamped one would store only part
  // of the value and still look like a success.
  if (entity == nullptr || keyLength > 0xFFFFFFFFul || valueLength > 0xFFFFFFFFul) return 0;
  return entity->m_props.Set(key, static_cast<std::uint32_t>(keyLength), value,
                             static_cast<std::uint32_t>(valueLength));
}

int CO3duGLModelar::RemoveAtProp(_OfuPosition* position, const void* key, unsigned long keyLength) {
  CO3duGLEntity* entity = entity_of(position);
  // The same length limit as in SetProp2: a narrowed key could match, and remove, some other
  // property.
  if (entity == nullptr || keyLength > 0xFFFFFFFFul) return 0;
  return entity->m_props.Remove(key, static_cast<std::uint32_t>(keyLength));
}

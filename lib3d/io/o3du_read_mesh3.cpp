#include "lib3d/io/o3du_read_mesh3.h"

#include "lib3d/core/ofu_bitmap.h"
#include "lib3d/io/om3_bytes.h"
#include "lib3d/io/om3_check.h"

#include <optional>
#include <string>

#include "platform/files.h"

using om3::get;

namespace {

// OM3 files are small enough to check whole before applying; larger files
// are refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 31;

std::optional<std::string> load(const char* fileName) {
  if (fileName == nullptr) return std::nullopt;
  std::optional<std::string> bytes = platform::read_file(fileName, kMaxFileBytes);
  if (!bytes || bytes->empty()) return std::nullopt;
  return bytes;
}

const std::uint8_t* bytes_of(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

OfuColorValue color_at(const std::uint8_t* c, std::size_t offset) {
  return {get<float>(c, offset), get<float>(c, offset + 4), get<float>(c, offset + 8), get<float>(c, offset + 12)};
}

OfuVector3 vector_at(const std::uint8_t* c, std::size_t offset) {
  return {get<double>(c, offset), get<double>(c, offset + 8), get<double>(c, offset + 16)};
}

void matrix_at(const std::uint8_t* c, std::size_t offset, OfuMatrix4x4& m) {
  for (int i = 0; i < 16; ++i) m.m[i] = get<double>(c, offset + 8 * static_cast<std::size_t>(i));
}

// Light and ShadowLight fields from the type on (at offset).
void light_fields(const std::uint8_t* c, std::size_t offset, OfuLight& light, bool placed) {
  light.type = get<std::int32_t>(c, offset);
  light.diffuse = color_at(c, offset + 4);
  light.ambient = color_at(c, offset + 20);
  light.specular = color_at(c, offset + 36);
  if (placed) {
    light.position = vector_at(c, offset + 52);
    light.direction = vector_at(c, offset + 76);
  }
  light.on = get<std::int32_t>(c, offset + 100);
  light.attenuation = get<float>(c, offset + 104);
}

// Replaces a camera's ten numbers and sets it again; setting a camera
// switches the camera mode, so the mode is put back.
template <class Camera>
void apply_camera(CO3duModelar& model, const std::uint8_t* c, void (CO3duModelar::*getter)(Camera&),
                  void (CO3duModelar::*setter)(const Camera&), double Camera::*const (&numbers)[4]) {
  Camera camera;
  (model.*getter)(camera);
  camera.eye = vector_at(c, 8);
  camera.target = vector_at(c, 32);
  for (std::size_t i = 0; i < 4; ++i) camera.*numbers[i] = get<double>(c, 56 + 8 * i);
  const int mode = model.GetCameraMode();
  (model.*setter)(camera);
  model.SetCameraMode(mode);
}

CO3duTrianglePolys& current_set(CO3duPrimitive& primitive) {
  if (primitive.m_polygonList.GetSize() == 0) primitive.m_polygonList.Add(CO3duTrianglePolys());
  return primitive.m_polygonList[primitive.m_polygonList.GetSize() - 1];
}

// A vertex chunk as stored, or moved into the world by a primitive's matrix
// and its rotation and scale part (elements 3, 7, 11, 12, 13, 14 cleared,
// 15 set) for the normal; the normal is not normalised again.
class VertexReader {
 public:
  explicit VertexReader(const CO3duPrimitive* primitive) : primitive_(primitive) {
    if (primitive == nullptr) return;
    rotation_ = primitive->m_matrix;
    for (int i : {3, 7, 11, 12, 13, 14}) rotation_.m[i] = 0.0;
    rotation_.m[15] = 1.0;
  }
  void read(const std::uint8_t* c, _R3idVertex& vertex) const {
    vertex.position = vector_at(c, 8);
    vertex.normal = vector_at(c, 32);
    vertex.color = color_at(c, 56);
    vertex.texture = OfuVector2(get<double>(c, 72), get<double>(c, 80));
    if (primitive_ == nullptr) return;
    primitive_->m_matrix.TransformPoint(vertex.position);
    rotation_.TransformPoint(vertex.normal);
  }

 private:
  const CO3duPrimitive* primitive_;
  OfuMatrix4x4 rotation_;
};

void read_index(const std::uint8_t* c, _R3idVertexIndex& index) {
  for (int k = 0; k < 3; ++k) index.index[k] = static_cast<std::uint32_t>(get<std::int32_t>(c, 8 + 4 * k));
}

// Chunks of one kind follow each other by the thousand; a run is counted
// first so that its list grows once. The chunks are already checked.
struct Run {
  std::size_t end;  // offset just past the run
  int count;
};

template <int Usual>
Run run_of(const std::uint8_t* data, std::size_t at, std::size_t length, int kind) {
  Run run{at, 0};
  while (run.end < length && get<std::int32_t>(data + run.end, 0) == kind) {
    run.end = om3::next_chunk<Usual>(data, run.end);
    ++run.count;
  }
  return run;
}

template <int Usual, class List, class Read>
void read_run(List& list, const std::uint8_t* data, std::size_t at, const Run& run, Read read) {
  int next = list.GetSize();
  list.SetSize(next + run.count, -1);
  if (list.GetSize() != next + run.count) return;  // out of memory: the run is left out
  for (; at < run.end; at = om3::next_chunk<Usual>(data, at)) read(data + at, list[next++]);
}

// A finished shape goes to the model whole: one upload, where adding it
// empty and changing it later would convert its geometry twice. The layer
// is the one part adding does not set.
_OfuPosition* add_shape(CO3duModelar& model, CO3duPrimitive& primitive) {
  _OfuPosition* position = model.AddPrimitive(primitive);
  if (position != nullptr) model.ChangePrimitive(position, primitive, O3DU_PART_LAYER);
  return position;
}

}  // namespace

CO3duReadMesh3::~CO3duReadMesh3() = default;

int CO3duReadMesh3::CheckHeder(const char* fileName) {
  const std::optional<std::string> bytes = load(fileName);
  return bytes && om3::header_accepted(bytes_of(*bytes), bytes->size()) ? 1 : 0;
}

int CO3duReadMesh3::ReadFile(CO3duModelar& model, const char* fileName, CO3duPosList& positions,
                             int singlePosition) {
  const std::optional<std::string> bytes = load(fileName);
  if (!bytes) return 0;
  return ReadData(model, bytes_of(*bytes), bytes->size(), positions, singlePosition);
}

_OfuPosition* CO3duReadMesh3::ReadFile_Singlepos(CO3duModelar& model, const char* fileName) {
  CO3duPosList positions;
  if (ReadFile(model, fileName, positions, 1) == 0 || positions.GetSize() == 0) return nullptr;
  return positions[0];
}

// Each shape is added to the model once it is complete (at the next
// Primitive chunk or the end), which leaves the model as adding it at its
// Primitive chunk and filling it in later would.
int CO3duReadMesh3::ReadData(CO3duModelar& model, const std::uint8_t* data, std::size_t length,
                             CO3duPosList& positions, int singlePosition) {
  if (data == nullptr || !om3::header_accepted(data, length) || !om3::chunks_sound(data, length)) return 0;
  const bool single = singlePosition != 0;
  CO3duPrimitive accumulating;
  CO3duPrimitive last;  // the last Primitive chunk (single-position mode)
  bool pending = false;  // a Primitive chunk was read whose shape is not yet added
  const int textureOffset = model.GetTexCount();
  const auto visible = [&] { return !single || (last.m_drawMode & O3DU_DRAW_HIDDEN) == 0; };

  for (std::size_t at = 0; at < length;) {
    const std::uint8_t* chunk = data + at;
    const int kind = get<std::int32_t>(chunk, 0);
    const int size = get<std::int32_t>(chunk, 4);
    if (kind == om3::kVertex) {
      const Run run = run_of<om3::kVertexSize>(data, at, length, kind);
      if (visible()) {
        const VertexReader reader(single ? &last : nullptr);
        read_run<om3::kVertexSize>(current_set(accumulating).m_vertexList, data, at, run,
                                   [&](const std::uint8_t* c, _R3idVertex& v) { reader.read(c, v); });
      }
      at = run.end;
      continue;
    }
    if (kind == om3::kIndex) {
      const Run run = run_of<om3::kIndexSize>(data, at, length, kind);
      if (visible()) read_run<om3::kIndexSize>(current_set(accumulating).m_indexList, data, at, run, read_index);
      at = run.end;
      continue;
    }
    at += static_cast<std::size_t>(size);
    switch (kind) {
      case om3::kPolygons:
        if (visible()) ReadPolygons(accumulating, chunk, textureOffset);
        break;
      case om3::kTexture: ReadTexture(model, chunk, size); break;
      case om3::kPrimitive:
        if (single) {
          ReadPrimitive(last, chunk, size);
          break;
        }
        if (pending) {
          positions.Add(add_shape(model, accumulating));
          accumulating.DeleteAll();
        }
        pending = true;
        ReadPrimitive(accumulating, chunk, size);
        break;
      case om3::kCamera: ReadCamera(model, chunk); break;
      case om3::kAxoCamera: ReadAxoCamera(model, chunk); break;
      case om3::kLight: ReadLight(model, chunk); break;
      case om3::kShadowLight: ReadShadowLight(model, chunk); break;
      case om3::kEnv: ReadEnv(model, chunk, size); break;
      default: break;
    }
  }

  if (single) {
    accumulating.m_drawMode = O3DU_DRAW_PICKABLE;
    accumulating.m_matrix = OfuMatrix4x4();
  }
  positions.Add(add_shape(model, accumulating));
  return 1;
}

int CO3duReadMesh3::ReadVertex(CO3duTrianglePolys& polys, const std::uint8_t* c, const CO3duPrimitive* primitive) {
  _R3idVertex vertex;
  VertexReader(primitive).read(c, vertex);
  polys.m_vertexList.Add(vertex);
  return 1;
}

int CO3duReadMesh3::ReadIndex(CO3duTrianglePolys& polys, const std::uint8_t* c) {
  _R3idVertexIndex index;
  read_index(c, index);
  polys.m_indexList.Add(index);
  return 1;
}

CO3duTrianglePolys* CO3duReadMesh3::ReadPolygons(CO3duPrimitive& primitive, const std::uint8_t* c,
                                                 int textureOffset) {
  CO3duTrianglePolys& polys = primitive.m_polygonList[primitive.m_polygonList.Add(CO3duTrianglePolys())];
  polys.m_type = get<std::int32_t>(c, 8);
  polys.m_material.diffuse = color_at(c, 12);
  polys.m_material.ambient = color_at(c, 28);
  polys.m_material.specular = color_at(c, 44);
  polys.m_material.power = get<float>(c, 60);
  polys.m_materialMode = get<std::int32_t>(c, 64);
  polys.m_lineWidth = get<float>(c, 68);
  // Number 0 means no texture and stays so.
  const int texture = get<std::int32_t>(c, 72);
  polys.m_textureNo = texture > 0 ? texture + textureOffset : 0;
  return &polys;
}

int CO3duReadMesh3::ReadPrimitive(CO3duPrimitive& primitive, const std::uint8_t* c, int length) {
  primitive.m_drawMode = get<std::int32_t>(c, 8);
  matrix_at(c, 12, primitive.m_matrix);
  if (length > 143) primitive.m_2D = get<std::int32_t>(c, 140);
  if (length > 147) primitive.m_layer = get<std::int32_t>(c, 144);
  if (length > 279) {
    matrix_at(c, 148, primitive.m_textureMatrix);
    primitive.m_polygonMode = get<std::int32_t>(c, 276);
  }
  return 1;
}

int CO3duReadMesh3::ReadTexture(CO3duModelar& model, const std::uint8_t* c, int length) {
  _OfuBitmap bitmap;
  BmpBytesToOfuBitmap(c + om3::kHeadSize, static_cast<std::size_t>(length - om3::kHeadSize), bitmap);
  model.AddTexture(bitmap);
  return 0;
}

int CO3duReadMesh3::ReadCamera(CO3duModelar& model, const std::uint8_t* c) {
  static constexpr double _R3idCamera::*numbers[4] = {&_R3idCamera::fieldOfView, &_R3idCamera::nearClip,
                                                      &_R3idCamera::farClip, &_R3idCamera::aspect};
  apply_camera(model, c, &CO3duModelar::GetCamera, &CO3duModelar::SetCamera, numbers);
  return 1;
}

int CO3duReadMesh3::ReadAxoCamera(CO3duModelar& model, const std::uint8_t* c) {
  static constexpr double _R3idAxoCamera::*numbers[4] = {&_R3idAxoCamera::width, &_R3idAxoCamera::height,
                                                         &_R3idAxoCamera::nearClip, &_R3idAxoCamera::farClip};
  apply_camera(model, c, &CO3duModelar::GetAxoCamera, &CO3duModelar::SetAxoCamera, numbers);
  return 1;
}

int CO3duReadMesh3::ReadLight(CO3duModelar& model, const std::uint8_t* c) {
  const int number = get<std::int32_t>(c, 8);
  if (number < 0 || number > 7) return 1;
  OfuLight light;
  model.GetLight(number, light);
  // Light 0 is the headlight: it keeps the place the model gives it.
  light_fields(c, 12, light, number != 0);
  model.SetLight(number, light);
  return 1;
}

int CO3duReadMesh3::ReadShadowLight(CO3duModelar& model, const std::uint8_t* c) {
  OfuLight light;
  model.GetShadowLight(light);
  light_fields(c, 8, light, true);
  model.SetShadowLight(light);
  return 1;
}

int CO3duReadMesh3::ReadEnv(CO3duModelar& model, const std::uint8_t* c, int length) {
  model.SetBkColor(OfuColorValue{get<float>(c, 8), get<float>(c, 12), get<float>(c, 16), 1.0f});
  model.SetCullMode(get<std::int32_t>(c, 20));
  if (length < om3::kEnvSize) return 1;
  model.SetPersMode(get<std::int32_t>(c, 24));
  _OFUDRECT window;
  window.left = get<double>(c, 28);
  window.right = get<double>(c, 36);
  window.top = get<double>(c, 44);
  window.bottom = get<double>(c, 52);
  model.SetPersWindow(window);
  model.SetCameraMode(get<std::int32_t>(c, 60));
  model.SetShadowAccuracy(get<std::int32_t>(c, 64));
  model.SetShadowColor(color_at(c, 68));
  return 1;
}

/*
 * Turns a model into OM3 bytes: a header, then a flat run of chunks, each with its kind and length
 * in front. WriteModel fixes the order of the chunks, gathers them in one string and hands that to
 * a file writer whenever a block is full; the other methods append to the string they are given.
 * Ownership goes by position: a vertex or index belongs to the polygon set written last, and a set
 * to the primitive written last. Field order and widths have to match the offsets that
 * CO3duReadMesh3 reads.
 */
#include "lib3d/io/o3du_write_mesh3.h"

#include "lib3d/gl/gl_modelar.h"
#include "lib3d/io/om3_bytes.h"
#include "platform/atomic_file.h"
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

namespace {

constexpr int kPreviewSide = 96;
// A threshold, not a limit: the buffer is checked after a whole texture or shape, so one large
// shape can take it well past this.
constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
// The reader's bound: a file it would refuse is not appended to either.
constexpr std::uint64_t kAppendedFileMax = std::uint64_t{1} << 31;

template <class Chunk>
void put_color(Chunk& c, const OfuColorValue& v) {
  c.put(v.r);
  c.put(v.g);
  c.put(v.b);
  c.put(v.a);
}

template <class Chunk>
void put_vector(Chunk& c, const OfuVector3& v) {
  c.put(v.x);
  c.put(v.y);
  c.put(v.z);
}

template <class Chunk>
void put_matrix(Chunk& c, const OfuMatrix4x4& m) {
  for (double e : m.m) c.put(e);
}

// The head of a chunk of any length.
void put_head(int kind, std::size_t length, std::string& out) {
  const std::int32_t head[2] = {kind, static_cast<std::int32_t>(length)};
  out.append(reinterpret_cast<const char*>(head), sizeof head);
}

void put_bmp(int kind, const _OfuBitmap& bitmap, std::string& out) {
  COfuArray<std::uint8_t> bytes;
  // A bitmap that cannot be converted still gets its chunk, made of the head alone, so there is
  // one chunk for each texture.
  if (OfuBitmapToBmpBytes(bitmap, bytes) == 0) bytes.RemoveAll();
  put_head(kind, om3::kHeadSize + static_cast<std::size_t>(bytes.GetSize()), out);
  out.append(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

// Light and ShadowLight share their fields; only the Light has a number.
template <class Chunk>
void put_light_fields(Chunk& c, const OfuLight& light) {
  c.template put<std::int32_t>(light.type);
  put_color(c, light.diffuse);
  put_color(c, light.ambient);
  put_color(c, light.specular);
  put_vector(c, light.position);
  put_vector(c, light.direction);
  c.template put<std::int32_t>(light.on);
  c.put(light.attenuation);
}

// The four numbers follow eye and target, at offsets 56, 64, 72 and 80. Their meaning differs
// between the two cameras, and the member lists in ReadCamera and ReadAxoCamera keep the same
// order as the callers here.
template <class Camera>
void put_camera(int kind, const Camera& camera, double a, double b, double c3, double d, std::string& out) {
  om3::Chunk<om3::kCameraSize> c(kind);
  put_vector(c, camera.eye);
  put_vector(c, camera.target);
  c.put(a);
  c.put(b);
  c.put(c3);
  c.put(d);
  c.append_to(out);
}

// Room for extra bytes, growing at least by half so that a model's many
// polygon sets do not copy the whole file each.
void make_room(std::string& out, std::size_t extra) {
  const std::size_t need = out.size() + extra;
  // With a capacity of 1000 and a need of 1100 bytes, 1500 are reserved; with a need of 4000, the
  // full 4000.
  if (need > out.capacity()) out.reserve(std::max(need, out.capacity() + out.capacity() / 2));
}

// Appending to what is there: nothing there is an empty start, anything
// but a readable regular file a failure.
bool read_existing(const char* fileName, std::string& out) {
  std::error_code ec;
  // exists returns false both for a missing file and for a failed query; only ec tells them apart,
  // and a failed query must not pass as an empty start.
  if (!std::filesystem::exists(fileName, ec)) return !ec;
  std::optional<std::string> bytes = platform::read_file(fileName, kAppendedFileMax);
  if (!bytes) return false;
  out = std::move(*bytes);
  return true;
}

}  // namespace

CO3duWriteMesh3::~CO3duWriteMesh3() = default;

int CO3duWriteMesh3::WriteModel(CO3duModelar& model, const char* fileName, int truncate) {
  if (fileName == nullptr || *fileName == '\0') return 0;
  std::string existing;
  // The old content is read before a writer for the same path is made, and a failure returns
  // before that writer exists.
  if (truncate == 0 && !read_existing(fileName, existing)) return 0;
  platform::AtomicFileWriter file(fileName);
  file.write(existing);
  // The chunks go to the file a block at a time, so that the buffer's pages
  // are reused instead of a whole file's worth being faulted in.
  std::string out;
  out.reserve(kBlockBytes);
  // Writes the buffer out once it holds at_least bytes and empties it for the next chunks; smaller
  // contents stay and keep growing.
  const auto pass_on = [&](std::size_t at_least) {
    if (out.size() < at_least) return;
    file.write(out);
    out.clear();
  };
  WriteHeader(out);
  WriteImageBmp(model, out);
  // Textures go out in index order, because polygon sets name them by number and the reader adds
  // them in the order they arrive.
  for (int i = 0; i < model.GetTexCount(); ++i) {
    _OfuBitmap texture;
    model.GetTexture(static_cast<unsigned>(i), texture);
    WriteTexture(texture, out);
    pass_on(kBlockBytes);
  }
  _R3idCamera camera;
  model.GetCamera(camera);
  WriteCamera(camera, out);
  for (int n = 0; n < 8; ++n) {
    OfuLight light;
    model.GetLight(n, light);
    WriteLight(light, n, out);
  }
  CO3duPosList positions;
  model.GetPosArray(positions);
  for (int i = 0; i < positions.GetSize(); ++i) {
    WritePrimitive(model, positions[i], out);
    pass_on(kBlockBytes);
  }
  // The axonometric camera may follow Env: the reader puts the camera mode back after setting a
  // camera, so the mode stored here holds.
  WriteEnv(model, out);
  _R3idAxoCamera axo;
  model.GetAxoCamera(axo);
  WriteAxoCamera(axo, out);
  OfuLight shadow;
  model.GetShadowLight(shadow);
  WriteShadowLight(shadow, out);
  // A bound of 0 lets the last, partly filled block through, which has to happen before the
  // commit.
  pass_on(0);
  return file.commit() ? 1 : 0;
}

int CO3duWriteMesh3::WriteHeader(std::string& out) {
  out.append(om3::kMagic, sizeof om3::kMagic);
  const std::int32_t fields[2] = {om3::kHeaderSize, om3::kVersion};
  out.append(reinterpret_cast<const char*>(fields), sizeof fields);
  return 1;
}

// Renders the model into a picture of 96 by 96 pixels. ReadData has no case for this chunk kind
// and steps over it.
int CO3duWriteMesh3::WriteImageBmp(CO3duModelar& model, std::string& out) {
  _OfuBitmap preview;
  ModelarToOfuBitmap(model, preview, _OFURECT{0, 0, kPreviewSide, kPreviewSide}, nullptr);
  put_bmp(om3::kImageBmp, preview, out);
  return 1;
}

int CO3duWriteMesh3::WriteTexture(const _OfuBitmap& bitmap, std::string& out) {
  put_bmp(om3::kTexture, bitmap, out);
  return 1;
}

int CO3duWriteMesh3::WriteCamera(const _R3idCamera& camera, std::string& out) {
  put_camera(om3::kCamera, camera, camera.fieldOfView, camera.nearClip, camera.farClip, camera.aspect, out);
  return 1;
}

int CO3duWriteMesh3::WriteAxoCamera(const _R3idAxoCamera& camera, std::string& out) {
  put_camera(om3::kAxoCamera, camera, camera.width, camera.height, camera.nearClip, camera.farClip, out);
  return 1;
}

// The number takes offset 8 and moves the shared fields to 12; in a ShadowLight chunk they start
// at 8.
int CO3duWriteMesh3::WriteLight(const OfuLight& light, int number, std::string& out) {
  om3::Chunk<om3::kLightSize> c(om3::kLight);
  c.put<std::int32_t>(number);
  put_light_fields(c, light);
  c.append_to(out);
  return 1;
}

int CO3duWriteMesh3::WriteShadowLight(const OfuLight& light, std::string& out) {
  om3::Chunk<om3::kShadowLightSize> c(om3::kShadowLight);
  put_light_fields(c, light);
  c.append_to(out);
  return 1;
}

// ReadPrimitive finds the fields by offset: draw mode at 8, matrix at 12 (16 doubles, 128 bytes),
// m_2D at 140, layer at 144, texture matrix at 148 and polygon mode at 276, ending at 280.
// Widening or moving one field shifts those behind it. The polygon sets must follow directly,
// before another primitive starts.
int CO3duWriteMesh3::WritePrimitive(CO3duModelar& model, _OfuPosition* position, std::string& out) {
  CO3duPrimitive primitive;
  model.GetPrimitive(position, primitive, O3DU_PART_ALL);
  om3::Chunk<om3::kPrimitiveSize> c(om3::kPrimitive);
  c.put<std::int32_t>(primitive.m_drawMode);
  put_matrix(c, primitive.m_matrix);
  c.put<std::int32_t>(primitive.m_2D);
  c.put<std::int32_t>(primitive.m_layer);
  put_matrix(c, primitive.m_textureMatrix);
  c.put<std::int32_t>(primitive.m_polygonMode);
  c.append_to(out);
  for (int i = 0; i < primitive.m_polygonList.GetSize(); ++i) WritePolygons(primitive.m_polygonList[i], out);
  return 1;
}

int CO3duWriteMesh3::WritePolygons(const CO3duTrianglePolys& polys, std::string& out) {
  const auto vertices = static_cast<std::size_t>(polys.m_vertexList.GetSize());
  const auto indices = static_cast<std::size_t>(polys.m_indexList.GetSize());
  // Reserves for the whole set at once, so the small appends below do not grow the string: 4
  // vertices of 88 bytes and 2 triangles of 20 after an 80-byte set chunk make 472.
  make_room(out, om3::kPolygonsSize + vertices * om3::kVertexSize + indices * om3::kIndexSize);
  om3::Chunk<om3::kPolygonsSize> c(om3::kPolygons);
  c.put<std::int32_t>(polys.m_type);
  put_color(c, polys.m_material.diffuse);
  put_color(c, polys.m_material.ambient);
  put_color(c, polys.m_material.specular);
  c.put(polys.m_material.power);
  c.put<std::int32_t>(polys.m_materialMode);
  c.put(polys.m_lineWidth);
  c.put<std::int32_t>(polys.m_textureNo);
  // Fills offset 76, behind the texture number; ReadPolygons does not read it.
  c.put<std::int32_t>(0);
  c.append_to(out);
  for (int i = 0; i < polys.m_vertexList.GetSize(); ++i) WriteVertex(polys.m_vertexList[i], out);
  for (int i = 0; i < polys.m_indexList.GetSize(); ++i) WriteIndex(polys.m_indexList[i], out);
  return 1;
}

int CO3duWriteMesh3::WriteVertex(const _R3idVertex& vertex, std::string& out) {
  om3::Chunk<om3::kVertexSize> c(om3::kVertex);
  put_vector(c, vertex.position);
  put_vector(c, vertex.normal);
  put_color(c, vertex.color);
  c.put(vertex.texture.x);
  c.put(vertex.texture.y);
  c.append_to(out);
  return 1;
}

int CO3duWriteMesh3::WriteIndex(const _R3idVertexIndex& index, std::string& out) {
  om3::Chunk<om3::kIndexSize> c(om3::kIndex);
  // The cast to signed keeps the bits, and the reader casts back to unsigned.
  for (std::uint32_t i : index.index) c.put<std::int32_t>(static_cast<std::int32_t>(i));
  c.append_to(out);
  return 1;
}

// The background goes out without its alpha, which the reader sets to 1. The fields from the
// perspective mode on are read only from a chunk of full kEnvSize length.
int CO3duWriteMesh3::WriteEnv(CO3duModelar& model, std::string& out) {
  om3::Chunk<om3::kEnvSize> c(om3::kEnv);
  OfuColorValue background;
  model.GetBkColor(background);
  c.put(background.r);
  c.put(background.g);
  c.put(background.b);
  c.put<std::int32_t>(model.GetCullMode());
  c.put<std::int32_t>(model.GetPersMode());
  const _OFUDRECT window = model.GetPersWindow();
  c.put(window.left);
  c.put(window.right);
  c.put(window.top);
  c.put(window.bottom);
  c.put<std::int32_t>(model.GetCameraMode());
  c.put<std::int32_t>(model.GetShadowAccuracy());
  put_color(c, model.GetShadowColor());
  c.append_to(out);
  return 1;
}

// Batches are built on several threads at once, a wave ahead of the upload:
// every buffer, range and index type must be the bytes that one build after
// another makes, handed over in the batches' order, whatever the number of
// workers and whichever batches are stale; a lone stale batch starts no
// thread, and floats given back must be those of the built batches alone.
#define GL_GLEXT_PROTOTYPES 1
#include "lib3d/gl/gl_batch_builder.h"
#include "lib3d/gl/gl_batch_waves.h"
#include "platform/gl/device_context.h"
#include "tests/lib3d/gl_test_scene.h"
#include "tests/lib3d/kept_source.h"

#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using lib3d_test::flat_material;
using lib3d_test::GlView;
using lib3d_test::KeptSource;

_R3idVertex corner(double angle, double radius, double y, double tilt) {
  _R3idVertex v;
  v.position = OfuVector3(radius * std::cos(angle), y, radius * std::sin(angle));
  v.normal = OfuVector3(tilt * std::cos(angle), -1, tilt * std::sin(angle));
  return v;
}

// Shape k: two fans round one centre sharing their rim (equal vertices kept
// once), in one of three materials; some with vertex colours, a wide line
// strip or indexed triangles, turned and placed by their matrix.
CO3duPrimitive shape(int k) {
  const _OfuMaterial materials[] = {flat_material(0.8f, 0.2f, 0.2f), flat_material(0.2f, 0.8f, 0.2f),
                                    flat_material(0.2f, 0.2f, 0.8f)};
  const int corners = 800 + k % 23;
  CO3duPrimitive p;
  for (int half = 0; half < 2; ++half) {
    CO3duTrianglePolys fan;
    fan.m_type = O3DU_TRIANGLE_FAN;
    fan.m_material = materials[(k + half) % 3 == 0 ? 0 : k % 3];
    fan.m_vertexList.Add(corner(0, 0, 0.1 * half, 0));
    for (int i = 0; i <= corners / 2; ++i)
      fan.m_vertexList.Add(corner(std::numbers::pi * (half + 2.0 * i / corners), 0.4, 0, 0.3));
    if (k % 4 == 1) {
      fan.m_materialMode = O3DU_VERTEX_COLOR;
      for (int i = 0; i < fan.m_vertexList.GetSize(); ++i)
        fan.m_vertexList[i].color = {0.2f + 0.1f * static_cast<float>(i % 7), 0.5f, 0.9f, 1};
    }
    p.m_polygonList.Add(fan);
  }
  if (k % 7 == 3) {
    CO3duTrianglePolys strip;
    strip.m_type = O3DU_LINE_STRIP;
    strip.m_lineWidth = 2;
    strip.m_material = materials[1];
    for (int i = 0; i < 5; ++i) strip.m_vertexList.Add(corner(i, 0.5, 0.2, 0));
    p.m_polygonList.Add(strip);
  }
  if (k % 11 == 5) {
    CO3duTrianglePolys mesh;
    mesh.m_type = O3DU_INDEXED_TRIANGLES;
    mesh.m_material = materials[2];
    for (int i = 0; i < 4; ++i) mesh.m_vertexList.Add(corner(i, 0.3, -0.1, 0.5));
    mesh.m_indexList.Add(_R3idVertexIndex{{0, 1, 2}});
    mesh.m_indexList.Add(_R3idVertexIndex{{2, 3, 0}});
    p.m_polygonList.Add(mesh);
  }
  p.m_matrix.m[12] = (k % 50) * 0.1 - 2.5;
  p.m_matrix.m[14] = (k / 50) * 0.1 - 2.5;
  if (k % 2 == 0) {  // a quarter turn about y
    p.m_matrix.m[0] = p.m_matrix.m[10] = 0;
    p.m_matrix.m[2] = 1;
    p.m_matrix.m[8] = -1;
  }
  return p;
}

// n x n coloured quads, each corner in a colour of its quad's own: more
// vertices than 16-bit indices name, in one shape.
CO3duPrimitive wide_grid(int n) {
  CO3duPrimitive p;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      CO3duTrianglePolys quad;
      quad.m_type = O3DU_TRIANGLE_FAN;
      quad.m_material = flat_material(0.5f, 0.5f, 0.5f);
      quad.m_materialMode = O3DU_VERTEX_COLOR;
      for (auto [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
        _R3idVertex v;
        v.position = OfuVector3(-1.5 + 3.0 * a / n, 0.5, -1.5 + 3.0 * b / n);
        v.normal = OfuVector3(0, -1, 0);
        v.color = {static_cast<float>(i % 5) * 0.2f, static_cast<float>(j % 5) * 0.2f, 0.5f, 1};
        quad.m_vertexList.Add(v);
      }
      p.m_polygonList.Add(quad);
    }
  }
  return p;
}

// A view of many shapes (some ten batches, one of them of 32-bit indices)
// whose owner can make them again, drawn once.
struct Model {
  GlView view{64, 64};
  KeptSource source;

  Model() {
    if (!view.ready()) return;
    std::vector<CO3duPrimitive> shapes;
    for (int k = 0; k < 800; ++k) shapes.push_back(shape(k));
    shapes.insert(shapes.begin() + 400, wide_grid(131));
    for (const CO3duPrimitive& p : shapes) {
      CO3duGLEntity* entity = CO3duGLStructure::EntityOf(view.add(p));
      entity->SetSource(&source);
      source.kept[entity] = p;
    }
    view.draw();
  }
  const std::vector<std::unique_ptr<CO3duGLBatch>>& Batches() { return view.model().m_structure.m_batches.All(); }
};

// What a build of a batch gave: its buffer's bytes and what draws them.
struct Built {
  std::vector<std::byte> bytes;  // vertices, colours, then indices
  std::vector<CO3duGLBatchRange> ranges;
  std::int64_t colorsAt;
  std::int64_t indicesAt;
  GLenum indexType;
};

Built built(const CO3duGLBatch& batch, const CO3duGLBatchBuilder::Made& made) {
  const auto* vertices = reinterpret_cast<const std::byte*>(made.vertices);
  const auto* indices = static_cast<const std::byte*>(made.indices);
  std::vector<std::byte> bytes(vertices, vertices + made.vertexBytes);
  bytes.insert(bytes.end(), indices, indices + made.indexBytes);
  return {bytes, batch.ranges, batch.colorsAt, static_cast<std::int64_t>(made.vertexBytes), batch.indexType};
}

// What the batch's buffer object holds; the context is current.
Built uploaded(const CO3duGLBatch& batch) {
  glBindBuffer(GL_ARRAY_BUFFER, batch.buffer);
  GLint size = 0;
  glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  glGetBufferSubData(GL_ARRAY_BUFFER, 0, size, bytes.data());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return {bytes, batch.ranges, batch.colorsAt, batch.indicesAt, batch.indexType};
}

bool same_ranges(const std::vector<CO3duGLBatchRange>& a, const std::vector<CO3duGLBatchRange>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const CO3duGLBatchRange& x, const CO3duGLBatchRange& y) {
    return std::memcmp(x.material, y.material, sizeof x.material) == 0 && x.power == y.power &&
           x.lineWidth == y.lineWidth && x.mode == y.mode && x.coloured == y.coloured && x.first == y.first &&
           x.count == y.count && x.start == y.start && x.end == y.end;
  });
}

void ExpectSame(const Built& got, const Built& want, std::size_t batch) {
  EXPECT_TRUE(got.bytes == want.bytes) << "batch " << batch;
  EXPECT_TRUE(same_ranges(got.ranges, want.ranges)) << "batch " << batch;
  EXPECT_EQ(got.colorsAt, want.colorsAt) << "batch " << batch;
  EXPECT_EQ(got.indicesAt, want.indicesAt) << "batch " << batch;
  EXPECT_EQ(got.indexType, want.indexType) << "batch " << batch;
}

// Every batch built one after another by a builder of its own; floats
// given back are made again on the way.
std::vector<Built> one_after_another(const std::vector<std::unique_ptr<CO3duGLBatch>>& batches) {
  CO3duGLBatchBuilder builder;
  std::vector<Built> made;
  for (const std::unique_ptr<CO3duGLBatch>& batch : batches) made.push_back(built(*batch, builder.Build(*batch, false)));
  return made;
}

TEST(GlBatchWaves, TheFirstPictureUploadsWhatABuildOneAfterAnotherMakes) {
  Model model;
  ASSERT_TRUE(model.view.ready());
  const auto& batches = model.Batches();
  ASSERT_GE(batches.size(), 8u);
  // Read back before the reference build sets the batches' ranges again.
  std::vector<Built> got;
  ASSERT_TRUE(platform::gl::make_current(&model.view.target(), model.view.model().m_renderer.m_context.get()));
  for (const std::unique_ptr<CO3duGLBatch>& batch : batches) {
    EXPECT_FALSE(batch->stale);
    for (const CO3duGLEntity* member : batch->members) EXPECT_TRUE(member->FloatsDropped());
    got.push_back(uploaded(*batch));
  }
  platform::gl::make_current(nullptr, nullptr);

  const std::vector<Built> want = one_after_another(batches);
  int wide = 0, coloured = 0;
  for (std::size_t i = 0; i < batches.size(); ++i) {
    ExpectSame(got[i], want[i], i);
    wide += want[i].indexType == GL_UNSIGNED_INT ? 1 : 0;
    coloured += want[i].colorsAt >= 0 ? 1 : 0;
  }
  EXPECT_EQ(wide, 1);
  EXPECT_EQ(coloured, static_cast<int>(batches.size()));
}

TEST(GlBatchWaves, EveryBatchIsHandedOverInOrderWithTheBytesOfABuildOneAfterAnother) {
  Model model;
  ASSERT_TRUE(model.view.ready());
  const auto& batches = model.Batches();
  ASSERT_GE(batches.size(), 8u);
  const std::vector<Built> want = one_after_another(batches);
  struct Case {
    const char* what;
    std::size_t workers;
    bool (*stale)(std::size_t batch);
    bool dropFloats;
  };
  const Case cases[] = {
      {"all, waves of one", 2, [](std::size_t) { return true; }, false},
      {"all, waves of two", 5, [](std::size_t) { return true; }, true},
      {"all, waves of four", 8, [](std::size_t) { return true; }, true},
      {"every third, waves of two", 4, [](std::size_t b) { return b % 3 == 1; }, true},
      {"all, one worker", 1, [](std::size_t) { return true; }, true},
      {"one, all cores", 0, [](std::size_t b) { return b == 4; }, true},
      {"none, all cores", 0, [](std::size_t) { return false; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::unique_ptr<CO3duGLBatch>& batch : batches)
      for (const CO3duGLEntity* member : batch->members) member->EnsureFloats();
    std::map<const CO3duGLBatch*, std::size_t> index;
    for (std::size_t i = 0; i < batches.size(); ++i) index[batches[i].get()] = i;
    CO3duGLBatchWaves waves(c.workers);
    std::size_t handed = 0, builds = 0;
    waves.Assemble(
        batches, c.dropFloats, [&](const CO3duGLBatch& batch) { return c.stale(index.at(&batch)); },
        [&](CO3duGLBatch& batch, const CO3duGLBatchWaves::Made* made) {
          const std::size_t i = index.at(&batch);
          EXPECT_EQ(i, handed++);
          EXPECT_EQ(made != nullptr, c.stale(i)) << "batch " << i;
          if (made == nullptr) return;
          ++builds;
          ExpectSame(built(batch, *made), want[i], i);
          for (const CO3duGLEntity* member : batch.members) EXPECT_EQ(member->FloatsDropped(), c.dropFloats);
        });
    EXPECT_EQ(handed, batches.size());
    // Threads only for batches built side by side.
    EXPECT_EQ(waves.Workers() != 0, builds > 1 && c.workers != 1);
    for (std::size_t i = 0; i < batches.size(); ++i) {
      if (c.stale(i)) continue;
      for (const CO3duGLEntity* member : batches[i]->members) EXPECT_FALSE(member->FloatsDropped()) << i;
    }
  }
}

}  // namespace

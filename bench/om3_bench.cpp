// OM3 files of 100,000 triangles (100 shapes of 1,000 indexed triangles):
// WriteModel (preview render included) and ReadFile into a container,
// beside a plain atomic write and a plain read of the same bytes. Parts of
// the work are timed alone so that they can be counted apart: the 96 x 96
// preview, the shapes' chunks made in memory, reading the bytes already in
// memory, and uploading the same shapes into a container. After timing, the
// file written must equal the first one byte for byte, the model read must
// hold every shape and triangle, and the plain copies every byte.
#include "bench/checked_run.h"
#include "lib3d/gl/gl_modelar.h"
#include "lib3d/io/o3du_read_mesh3.h"
#include "lib3d/io/o3du_write_mesh3.h"
#include "platform/atomic_file.h"
#include "platform/gl/device_context.h"
#include "platform/window/window.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kShapes = 100;
constexpr int kCells = 20;  // 20 x 25 cells x 2 = 1,000 triangles a shape
constexpr int kRows = 25;

CO3duPrimitive grid_shape(int index) {
  CO3duPrimitive p;
  p.m_polygonList.SetSize(1, -1);
  CO3duTrianglePolys& set = p.m_polygonList[0];
  set.m_type = O3DU_INDEXED_TRIANGLES;
  for (int j = 0; j <= kRows; ++j)
    for (int i = 0; i <= kCells; ++i) {
      _R3idVertex v;
      v.position = OfuVector3(index + 0.9 * i / kCells, 0, 0.9 * j / kRows);
      v.normal = OfuVector3(0, -1, 0);
      set.m_vertexList.Add(v);
    }
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kCells; ++i) {
      const std::uint32_t a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
      set.m_indexList.Add({{a, b, d}});
      set.m_indexList.Add({{a, d, c}});
    }
  return p;
}

struct Scene {
  Scene() {
    platform::WindowDesc desc;
    desc.rect = {0, 0, 320, 240};
    window = platform::create_window(desc);
    target = std::make_unique<platform::gl::WindowTarget>(window);
    dc = target.get();
    model.Initialize(dc);
    reader.Initialize(dc);
    for (int i = 0; i < kShapes; ++i) {
      shapes.push_back(grid_shape(i));
      model.AddPrimitive(shapes.back());
    }
    folder = fs::temp_directory_path() / ("om3_bench_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    file = (folder / "model.om3").string();
    CO3duWriteMesh3::WriteModel(model, file.c_str(), 1);
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ~Scene() {
    reader.Finalize();
    model.Finalize();
    target.reset();
    platform::destroy_window(window);
    fs::remove_all(folder);
  }
  platform::WindowHandle window;
  std::unique_ptr<platform::gl::WindowTarget> target;
  O3duDC dc;
  CO3duGLModelar model;
  CO3duGLModelar reader;
  fs::path folder;
  std::string file;
  std::string bytes;
  std::vector<CO3duPrimitive> shapes;
};

Scene& scene() {
  static Scene s;
  return s;
}

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_same_bytes(benchmark::State& state, const fs::path& path, std::string_view expected) {
  if (file_bytes(path) != expected) bench::fail(state, "the file does not hold the model's bytes");
}

// Every shape back with its 1,000 triangles over 546 vertices.
bool read_whole(CO3duGLModelar& model) {
  CO3duPosList shapes;
  model.GetPosArray(shapes);
  if (shapes.GetSize() != kShapes) return false;
  for (int i = 0; i < kShapes; ++i) {
    CO3duPrimitive p;
    model.GetPrimitive(shapes[i], p, O3DU_PART_ALL);
    if (p.m_polygonList.GetSize() != 1 || p.m_polygonList[0].m_indexList.GetSize() != 2 * kCells * kRows ||
        p.m_polygonList[0].m_vertexList.GetSize() != (kCells + 1) * (kRows + 1))
      return false;
  }
  return true;
}

void BM_Om3Write(benchmark::State& state) {
  Scene& s = scene();
  int written = 1;
  for (auto _ : state) written &= CO3duWriteMesh3::WriteModel(s.model, s.file.c_str(), 1);
  if (written != 1) bench::fail(state, "the model was not written");
  else check_same_bytes(state, s.file, s.bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

void BM_PlainWrite(benchmark::State& state) {
  Scene& s = scene();
  const fs::path plain = s.folder / "plain.bin";
  bool written = true;
  for (auto _ : state) written &= platform::write_file_atomic(plain, s.bytes);
  if (!written) bench::fail(state, "the bytes were not written");
  else check_same_bytes(state, plain, s.bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

// Times read(reader container, positions) and checks what it read, emptying
// the container between runs.
template <class Read>
void run_reads(benchmark::State& state, Read read) {
  Scene& s = scene();
  for (auto _ : state) {
    CO3duPosList positions;
    const int result = read(s.reader, positions);
    state.PauseTiming();
    if (result != 1 || positions.GetSize() != kShapes || !read_whole(s.reader))
      bench::fail(state, "the model was not read whole");
    s.reader.RemoveShapeAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

void BM_Om3Read(benchmark::State& state) {
  const char* file = scene().file.c_str();
  run_reads(state, [&](CO3duGLModelar& model, CO3duPosList& positions) {
    return CO3duReadMesh3::ReadFile(model, file, positions, 0);
  });
}

// The reader's own work on bytes already in memory: check, decode, upload.
void BM_Om3ReadData(benchmark::State& state) {
  const std::string& bytes = scene().bytes;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  run_reads(state, [&](CO3duGLModelar& model, CO3duPosList& positions) {
    return CO3duReadMesh3::ReadData(model, data, bytes.size(), positions, 0);
  });
}

// The container's part of reading: the same shapes added as built.
void BM_Om3Upload(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    for (CO3duPrimitive& p : s.shapes) s.reader.AddPrimitive(p);
    state.PauseTiming();
    if (!read_whole(s.reader)) bench::fail(state, "the shapes were not added whole");
    s.reader.RemoveShapeAll();
    state.ResumeTiming();
  }
}

void BM_PlainRead(benchmark::State& state) {
  Scene& s = scene();
  std::string last;
  for (auto _ : state) {
    // The same whole-file read the OM3 reader makes.
    std::ifstream in(s.file, std::ios::binary | std::ios::ate);
    std::string data(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    last.swap(data);
  }
  if (last != s.bytes) bench::fail(state, "the file was not read whole");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

// The preview chunk alone: the model drawn into 96 x 96 pixels and read back.
void BM_Om3Preview(benchmark::State& state) {
  Scene& s = scene();
  std::string chunk;
  for (auto _ : state) {
    chunk.clear();
    CO3duWriteMesh3::WriteImageBmp(s.model, chunk);
  }
  // The same chunk as in the file, just after the 12-byte header.
  if (chunk.size() != 8 + 54 + 96 * 96 * 3 || s.bytes.compare(12, chunk.size(), chunk) != 0)
    bench::fail(state, "the preview is not the file's");
}

// The writer's own work between preview and file: every shape's chunks.
void BM_Om3ShapeChunks(benchmark::State& state) {
  Scene& s = scene();
  std::string out;
  std::size_t bytes = 0;
  for (auto _ : state) {
    CO3duPosList positions;
    s.model.GetPosArray(positions);
    bytes = 0;
    for (int i = 0; i < positions.GetSize(); ++i) {
      out.clear();
      CO3duWriteMesh3::WritePrimitive(s.model, positions[i], out);
      bytes += out.size();
    }
  }
  // The file less its header, preview, camera, lights and the closing chunks.
  const std::size_t others = 12 + (8 + 54 + 96 * 96 * 3) + 88 + 8 * 120 + 84 + 88 + 116;
  if (bytes + others != s.bytes.size()) bench::fail(state, "the shapes' chunks are not the file's");
}

BENCHMARK(BM_Om3Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Om3Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Om3Preview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Om3ShapeChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Om3ReadData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Om3Upload)->Unit(benchmark::kMillisecond);

}  // namespace

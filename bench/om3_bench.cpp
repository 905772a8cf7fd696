// OM3 files of 100,000 triangles (100 shapes of 1,000 indexed triangles):
// WriteModel (preview render included) and ReadFile into a container,
// beside a plain atomic write and a plain read of the same bytes.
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
      CO3duPrimitive p = grid_shape(i);
      model.AddPrimitive(p);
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
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_Om3Write(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state)
    if (CO3duWriteMesh3::WriteModel(s.model, s.file.c_str(), 1) != 1) state.SkipWithError("the model was not written");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

void BM_PlainWrite(benchmark::State& state) {
  Scene& s = scene();
  const fs::path plain = s.folder / "plain.bin";
  for (auto _ : state) benchmark::DoNotOptimize(platform::write_file_atomic(plain, s.bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

void BM_Om3Read(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    CO3duPosList positions;
    const int read = CO3duReadMesh3::ReadFile(s.reader, s.file.c_str(), positions, 0);
    state.PauseTiming();
    CO3duPosList shapes;
    s.reader.GetPosArray(shapes);
    if (read != 1 || shapes.GetSize() != kShapes) state.SkipWithError("the model was not read whole");
    s.reader.RemoveShapeAll();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

void BM_PlainRead(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) {
    // The same whole-file read the OM3 reader makes.
    std::ifstream in(s.file, std::ios::binary | std::ios::ate);
    std::string data(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
}

BENCHMARK(BM_Om3Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Om3Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

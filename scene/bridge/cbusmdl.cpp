/*
 * Sets up the OpenGL model container, draws it to a window or into pixels, and fits viewport and
 * lights to it. Construction creates the container, links it back to the bridge and initialises it
 * before lights and screen texts are set. A pending re-initialise request is served just before
 * drawing, on the context being drawn to, and then cleared.
 */
#include "scene/bridge/cbusmdl.h"

#include "platform/clock.h"

CBusMDL::CBusMDL(scene::SceneHost* host, O3duDC dc) : m_host(host), m_dc(dc) {
  m_model = std::make_unique<sub_CO3duGLModelar>();
  m_model->m_pBus = this;
  InitializeModelar(m_dc);
  SetDefaultLights();
  ResetScreenTexts();
}

// The model must go first: m_shapeSource is declared after m_model, so plain member destruction
// would end the source while shapes still exist.
CBusMDL::~CBusMDL() {
  RemoveAll();
  // The container frees the shapes still in it, the imported part among them.
  m_model.reset();
  ClearFaceRecords();
}

void CBusMDL::InitializeModelar(O3duDC dc) {
  if (!m_model) return;
  O3duDC target = dc != nullptr ? dc : m_dc;
  if (target == nullptr) return;
  m_model->Initialize(target);
}

// Container textures and cache entries go together, or the cache would keep numbers of removed
// textures.
void CBusMDL::RemoveAll() {
  if (!m_model) return;
  m_model->RemoveAllTexture();
  m_textures.Clear();
  InitializeModelar(m_dc);
}

void CBusMDL::ServeReinitialize(O3duDC dc) {
  if (m_reinitialize == 0) return;
  InitializeModelar(dc);
  m_reinitialize = 0;
}

void CBusMDL::Draw(O3duDC dc) {
  if (!m_model) return;
  O3duDC target = dc != nullptr ? dc : m_dc;
  if (target == nullptr) return;
  RefreshScreenTexts(nullptr);
  ServeReinitialize(target);
  const platform::Clock& clock = platform::clock();
  // The time covers DrawModel alone, in seconds; text layout and re-initialising come before it.
  const std::int64_t start = clock.counter();
  m_model->DrawModel(target);
  const std::int64_t frequency = clock.counter_frequency();
  m_lastDrawTime = frequency > 0 ? static_cast<double>(clock.counter() - start) / static_cast<double>(frequency) : 0.0;
}

void CBusMDL::DrawToDib(std::uint8_t* bits, int size) {
  if (!m_model || m_dc == nullptr) return;
  _R3idViewport viewport{};
  m_model->GetViewport(viewport);
  _OFURECT rect{0, 0, viewport.width, viewport.height};
  ServeReinitialize(m_dc);
  m_model->DrawTo24DIBPixel(m_dc, bits, size, rect);
}

// Turns a distance from the top into one from the bottom: top 10, height 200 in a total of 600
// gives 390. Height 0 keeps the old camera aspect, which avoids a division by zero.
void CBusMDL::ApplyViewport(int left, int top, int width, int height, int total_height) {
  if (!m_model) return;
  _R3idViewport viewport{left, total_height - top - height, width, height};
  m_model->SetViewport(viewport);
  if (height == 0) return;
  _R3idCamera camera;
  m_model->GetCamera(camera);
  camera.aspect = static_cast<double>(width) / static_cast<double>(height);
  m_model->SetCamera(camera);
}

namespace {

OfuLight dark_light(int on) {
  OfuLight light;
  light.type = 0;
  light.diffuse = light.ambient = light.specular = {0.0f, 0.0f, 0.0f, 0.0f};
  light.on = on;
  light.attenuation = 0.0f;
  return light;
}

}  // namespace

void CBusMDL::SetDefaultLights() {
  if (!m_model) return;
  m_model->SetBkColor({0.0f, 0.0f, 0.7f, 1.0f});
  for (int i = 0; i < 8; ++i) m_model->SetLight(i, dark_light(0));
  m_model->SetLight(0, dark_light(1));
  OfuLight sun = dark_light(1);
  sun.type = 1;
  sun.direction = OfuVector3(0, 0, -1);
  m_model->SetLight(1, sun);
}

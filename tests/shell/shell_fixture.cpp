/*
 * Runs the whole program inside a test, with its program and settings folders under a temporary
 * directory, and reads back what it shows and saves. Tests queue answers before the action that
 * opens a file dialog or popup menu; running out of answers fails the test, and so does an answer
 * left over at the end. start() has to come before the calls that use the running program, and
 * serve_clients() before client_request(), which sends to the socket path stored there. The free
 * functions judge pictures and how the camera frames the model.
 */
#include "tests/shell/shell_fixture.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <utility>

#include <gtest/gtest.h>

#include <cmath>

#include "common/geometry/scene_vectors.h"
#include "common/geometry/small_geometry.h"
#include "lib3d/core/ofu_records.h"
#include "platform/input_state.h"
#include "platform/remote/remote_server.h"
#include "platform/window/message_queue.h"
#include "platform/window/window.h"
#include "scene/bridge/cbusmdl.h"
#include "xview/core/xview.h"
#include "xview/view/model_fit.h"
#include "platform/qt/window_host.h"
#include "scene/text/stroke_font.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/program_paths.h"
#include "tests/support/wait_deadline.h"

namespace shell_test {

// Unregisters before the queue goes away, so a dialog asked for later cannot reach a destroyed
// object.
ScriptedDialogs::~ScriptedDialogs() {
  set_file_dialogs(nullptr);
  EXPECT_TRUE(answers_.empty()) << "a scripted file dialog never came";
}

// Open and save dialogs draw on this one queue, so answers must be queued in the order the dialogs
// come. The request is recorded first, which keeps an unexpected one in seen too; it then counts
// as cancelled.
std::optional<std::string> ScriptedDialogs::next(const FileDialogRequest& request) {
  seen.push_back(request);
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected file dialog proposing " << request.proposed;
    return std::nullopt;
  }
  std::optional<std::string> answer = answers_.front();
  answers_.pop_front();
  return answer;
}

ScriptedChooser::~ScriptedChooser() {
  set_popup_chooser(nullptr);
  EXPECT_TRUE(answers_.empty()) << "a scripted popup menu never came";
}

// Records the menu, runs the hook, then takes the next answer. The hook runs before the queue is
// looked at, so it may still queue the answer for this very menu.
int ScriptedChooser::Choose(const MenuTable& menu, QPoint, const CommandRegistry& commands) {
  shown.push_back(menu);
  // The member is emptied before the call, so the hook serves one menu and may itself set a new
  // hook for the next.
  if (while_open) std::exchange(while_open, nullptr)();
  if (answers_.empty()) {
    ADD_FAILURE() << "unexpected popup menu";
    return 0;
  }
  const int answer = answers_.front();
  answers_.pop_front();
  // As in a real menu, a greyed item cannot be chosen.
  if (answer != 0 && !commands.State(answer).enabled) {
    ADD_FAILURE() << "popup item " << answer << " is greyed";
    return 0;
  }
  return answer;
}

// The paths must be set before start(), since the program reads its folders from them. Held keys
// are process-wide state, so they are released here and again at the end to keep tests
// independent.
ShellTest::ShellTest() {
  load_stroke_font(KOBU_STROKE_FONT_FOLDER);
  std::filesystem::create_directories(program_folder());
  ProgramPaths paths;
  paths.host_folder = program_folder();
  paths.base_name = "kobu";
  paths.settings_folder = temp.path() / "cfg" / "kobu";
  set_program_paths(paths);
  map_host_drive();
  platform::release_all_keys();
}

ShellTest::~ShellTest() {
  // The program ends while the scripted prompts, dialogs and popups are still alive to answer it.
  app.reset();
  platform::release_all_keys();
}

std::string ShellTest::write_beside_program(const std::string& name, const std::string& bytes) const {
  return stored_path(temp.write("prog/" + name, bytes));
}

std::string ShellTest::sample(const std::string& name) const {
  std::ifstream in(std::string(KOBU_SAMPLES_DIR) + "/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return stored_path(temp.write("models/" + name, bytes.str()));
}

int ShellTest::start(const std::vector<std::string>& args) {
  app = std::make_unique<KobuApp>();
  const int started = app->InitInstance(args);
  if (app->frame() != nullptr) {
    // A fixed size makes pictures comparable between tests; processing events lets the resize take
    // effect before the test goes on.
    app->frame()->resize(320, 240);
    QApplication::processEvents();
  }
  return started;
}

MainFrame& ShellTest::frame() const { return *app->frame(); }
MainView& ShellTest::view() const { return *app->frame()->view(); }
XView& ShellTest::xview() const { return *view().xview(); }

QImage ShellTest::picture() const {
  QApplication::processEvents();
  return view().host()->picture();
}

std::string ShellTest::settings_text() const {
  std::ifstream in(settings_file(), std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Points the runtime folder at a private one just long enough to start the server and read its
// socket path, then restores the environment, unsetting the variable if it was not set before.
void ShellTest::serve_clients() {
  const std::filesystem::path run = temp.path() / "run";
  std::filesystem::create_directories(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
  // Copied because setenv may invalidate the pointer that getenv gave.
  const std::string saved = old_runtime != nullptr ? old_runtime : "";
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  app->StartRemoteControl();
  remote_path = platform::remote::remote_socket_path();
  if (old_runtime != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

std::optional<platform::remote::Answer> ShellTest::client_request(std::int32_t number, std::string_view text) {
  // The client blocks until it is answered, so it runs on its own thread while this one pumps the
  // messages that serve it. The future's destructor waits for that thread, which keeps the
  // captured references valid.
  auto answer = std::async(std::launch::async,
                           [&] { return platform::remote::send_remote_request(remote_path, number, text); });
  const auto until = std::chrono::steady_clock::now() + test_support::kWaitDeadline;
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready &&
         std::chrono::steady_clock::now() < until) {
    platform::pump_messages();
    QApplication::processEvents();
  }
  if (answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    ADD_FAILURE() << "no answer within " << test_support::kWaitDeadline.count() << " s";
    return std::nullopt;
  }
  return answer.get();
}

std::string with_slashes(std::string stored) {
  std::replace(stored.begin(), stored.end(), '\\', '/');
  return stored;
}

// Red must be more than twice each other channel: (200, 90, 90) passes, (200, 100, 100) does not.
bool reddish(QRgb p) { return qRed(p) > 80 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p); }

double share(const QImage& image, bool (*test)(QRgb)) {
  // Also keeps the division below away from a zero pixel count.
  if (image.isNull()) return 0;
  long hits = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) hits += test(image.pixel(x, y)) ? 1 : 0;
  return static_cast<double>(hits) / (static_cast<double>(image.width()) * image.height());
}

static ScenePoint point_of(const OfuVector3& v) { return {v.x, v.y, v.z}; }

static ScenePoint minus(const ScenePoint& a, const ScenePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Every corner of the model's box seen through the camera the 3D container
// draws with (up is +z): in front of the near plane and inside the view.
// Gives how much of the view the box fills along its tighter side.
double expect_box_inside_view(XView& v, const std::string& when) {
  // The model's camera is brought up to date first, as it is what gets read back and measured.
  v.ApplyCameraToModel(0);
  _R3idCamera camera;
  v.bridge->Modelar()->GetCamera(camera);
  const platform::WindowRect window = platform::window_rect(v.main_window);
  EXPECT_GT(window.height, 0) << when;
  EXPECT_NEAR(camera.aspect, static_cast<double>(window.width) / window.height, 1e-9) << when;
  BoundingBox box;
  EXPECT_TRUE(model_world_box(v, &box)) << when;
  const ScenePoint eye = point_of(camera.eye);
  ScenePoint forward{0, 0, 0}, side{0, 0, 0}, up{0, 0, 0};
  vec3_direction_to(eye, point_of(camera.target), &forward);
  vec3_normalize_to(*vec3_cross_product(&side, forward, {0, 0, 1}), &side);
  vec3_cross_product(&up, side, forward);
  // The field of view is the full vertical angle in degrees, so pi/360 gives half of it in
  // radians: 90 degrees gives a tangent of 1.
  const double tan_up = std::tan(camera.fieldOfView * kScenePi / 360.0);
  const double tan_side = tan_up * camera.aspect;
  double filled = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the counter picks min or max on one axis: corner 5 (binary 101) is max x, min y,
    // max z.
    const ScenePoint c{(corner & 1) ? box.max.x : box.min.x, (corner & 2) ? box.max.y : box.min.y,
                       (corner & 4) ? box.max.z : box.min.z};
    const ScenePoint d = minus(c, eye);
    const double depth = vec3_dot(d, forward);
    EXPECT_GT(depth, camera.nearClip) << when << " corner " << corner;
    // Offset from the view axis over the half-width of the view at that depth: 0 is the centre, 1
    // the edge.
    const double across = std::abs(vec3_dot(d, side)) / (depth * tan_side);
    const double high = std::abs(vec3_dot(d, up)) / (depth * tan_up);
    EXPECT_LE(across, 1.0) << when << " corner " << corner;
    EXPECT_LE(high, 1.0) << when << " corner " << corner;
    filled = std::max({filled, across, high});
  }
  return filled;
}

}  // namespace shell_test

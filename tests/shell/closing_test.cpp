// Closing the program while something else holds the UI thread: the
// wandering camera's own message loop, or a modal dialog when a quit
// signal comes. The program's event loop runs as main() runs it, and every
// close must end the run within a bound, going on as it does otherwise
// (the save question when modified, the settings written, status 0).
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <pthread.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/path_map.h"
#include "platform/prompts.h"
#include "platform/text_codec.h"
#include "platform/window/message_queue.h"
#include "platform/window/messages.h"
#include "platform/window/qt_message_pump.h"
#include "shell/command_ids.h"
#include "shell/file_dialogs.h"
#include "shell/main_frame.h"
#include "shell/main_view.h"
#include "shell/qt_prompter.h"
#include "shell/quit_signals.h"
#include "tests/shell/shell_fixture.h"
#include "xview/core/xview.h"

namespace {

using shell_test::ShellTest;

constexpr qint64 kBoundMs = 10000;
constexpr std::array kQuitSignals = {SIGTERM, SIGINT, SIGHUP};
const std::string kExitCaption = platform::utf8_to_cp932("終了");
const std::string kExitQuestion =
    platform::utf8_to_cp932("データ変更箇所があります。終了する前に変更箇所を保存しますか？");

// One step of a run: done once, as soon as its condition holds.
struct Step {
  std::function<bool()> when;
  std::function<void()> act;
};

bool always() { return true; }

QWidget* modal() { return QApplication::activeModalWidget(); }

// The exit question as a real message box, when it is the open modal.
QMessageBox* exit_question() {
  auto* box = qobject_cast<QMessageBox*>(modal());
  return box != nullptr && box->windowTitle() == QString::fromUtf8("終了") ? box : nullptr;
}

void answer(QMessageBox* box, QMessageBox::StandardButton button) { box->button(button)->click(); }

class Closing : public ShellTest {
 protected:
  Closing() {
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) ::sigaction(kQuitSignals[i], nullptr, &kept_[i]);
  }
  ~Closing() override {
    for (std::size_t i = 0; i < kQuitSignals.size(); ++i) ::sigaction(kQuitSignals[i], &kept_[i], nullptr);
  }

  void start_room(bool modified) {
    model = sample("room.fig");
    ASSERT_EQ(start({model}), 1);
    close_on_quit_signals(&frame());
    if (modified) xview().MarkModified(xview().GetTrunk(1));
    model_bytes = file_text(platform::find_path(model).value());
  }

  // Runs the program's event loop with the steps done in order, each once
  // its condition holds (checked every 20 ms, also inside nested loops),
  // then ends the run as main() does. True when the loop and the end of the
  // run came within the bound after the last step; past it a watchdog
  // breaks what holds the loop, so that the test fails instead of hanging.
  bool run(std::vector<Step> steps) {
    std::size_t next = 0;
    bool overdue = false;
    QElapsedTimer since_start, since_last;
    since_start.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (next < steps.size() && steps[next].when()) {
        since_last.start();
        // Queued, because the action may run a nested loop, and a timer
        // does not fire again while its own handler runs.
        QTimer::singleShot(0, &poll, steps[next++].act);
        return;
      }
      const bool stuck = next < steps.size() ? since_start.elapsed() > 3 * kBoundMs : since_last.elapsed() > kBoundMs;
      if (stuck && !overdue) {
        overdue = true;
        break_the_run();
      }
    });
    poll.start(20);
    status = QApplication::exec();
    poll.stop();
    app.reset();
    EXPECT_EQ(next, steps.size()) << "the run ended before its steps were done";
    return !overdue && since_last.isValid() && since_last.elapsed() <= kBoundMs;
  }

  void break_the_run() {
    ADD_FAILURE() << "the run did not end";
    if (app != nullptr && app->frame() != nullptr) {
      xview().wandering = 0;
      app->frame()->hide();
    }
    while (QWidget* w = modal()) w->hide();
    QApplication::quit();
  }

  std::string file_text(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  // The run ended as an ordinary close ends it: the settings written, the
  // model file as it was, status 0.
  void expect_ended_cleanly() {
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::filesystem::exists(settings_file())) << "no settings written";
    EXPECT_EQ(file_text(platform::find_path(model).value()), model_bytes);
  }

  // As in the program, posted messages wake Qt's loop, and the walk's own
  // loop takes Qt's events.
  platform::QtMessagePump pump;
  std::string model, model_bytes;
  int status = -1;

 private:
  std::array<struct sigaction, kQuitSignals.size()> kept_{};
};

struct CloseRoute {
  const char* name;
  std::function<void(MainFrame&)> close;
};

const CloseRoute kCloseRoutes[] = {
    {"File > exit", [](MainFrame& f) { f.commands().Run(cmd::kAppExit); }},
    {"the close box",
     [](MainFrame& f) {
       QCloseEvent e;
       QCoreApplication::sendEvent(f.windowHandle(), &e);
     }},
    {"SIGTERM", [](MainFrame&) { ::raise(SIGTERM); }},
};

TEST_F(Closing, EveryCloseEndsTheWanderingCameraAndTheRun) {
  for (const bool modified : {false, true}) {
    for (const CloseRoute& route : kCloseRoutes) {
      SCOPED_TRACE(std::string(route.name) + (modified ? ", modified" : ""));
      start_room(modified);
      if (modified) prompts.expect(kExitCaption, kExitQuestion, platform::kIdNo);
      int turns = 0;
      XView* v = &xview();
      EXPECT_TRUE(run({{always, [&] { frame().commands().Run(cmd::kWanderingCamera); }},
                       // The walk has run a while inside its own loop.
                       {[&] { return v->wandering == 1 && ++turns > 10; }, [&] { route.close(frame()); }}}));
      expect_ended_cleanly();
      std::filesystem::remove(settings_file());
    }
  }
}

// A walk asked for just before the close, its message still queued, starts
// nothing when the message comes after the close: nothing would end it.
TEST_F(Closing, AWalkAskedForBeforeTheCloseStartsNothingAfterIt) {
  start_room(false);
  constexpr platform::Message kProbe = platform::wm::user + 1;
  int wandering_seen = -1;
  platform::WindowDesc desc;
  desc.proc = [&](platform::WindowHandle h, platform::Message m, platform::WParam w, platform::LParam l) {
    if (m == kProbe) wandering_seen = xview().wandering;
    return platform::default_window_proc(h, m, w, l);
  };
  const platform::WindowHandle probe = platform::create_window(desc);
  frame().commands().Run(cmd::kWanderingCamera);
  QCloseEvent close;
  QCoreApplication::sendEvent(frame().windowHandle(), &close);
  EXPECT_FALSE(frame().isVisible());
  // A walk that started would take the probe in its own loop, and the off
  // message after it ends that walk.
  platform::post_message(probe, kProbe);
  platform::post_message(xview().main_window, JCOM_VIEW_TSUBAME_OFF);
  while (platform::queued_message_count() > 0) platform::pump_messages();
  EXPECT_EQ(wandering_seen, 0);
  platform::destroy_window(probe);
}

// The calling thread and a thread spinning beside it share one core while
// this lives.
class OneBusyCore {
 public:
  OneBusyCore() {
    pthread_getaffinity_np(pthread_self(), sizeof kept_, &kept_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    spinner_ = std::thread([this, one] {
      pthread_setaffinity_np(pthread_self(), sizeof one, &one);
      while (!stop_.load(std::memory_order_relaxed)) {
      }
    });
  }
  ~OneBusyCore() {
    stop_ = true;
    spinner_.join();
    pthread_setaffinity_np(pthread_self(), sizeof kept_, &kept_);
  }
  OneBusyCore(const OneBusyCore&) = delete;
  OneBusyCore& operator=(const OneBusyCore&) = delete;

 private:
  cpu_set_t kept_{};
  std::atomic<bool> stop_{false};
  std::thread spinner_;
};

// The window system's close, at varied times into the walk's camera moves,
// on a core another thread keeps busy: every run ends. A run is a test of
// its own, since the busy core makes each slow and the runs go in parallel.
class ClosingOnABusyCore : public Closing, public ::testing::WithParamInterface<int> {};

TEST_P(ClosingOnABusyCore, ACloseEventDuringTheWalkEndsTheRun) {
  OneBusyCore core;
  const int n = GetParam();
  start_room(false);
  XView* v = &xview();
  int polls = 0;
  EXPECT_TRUE(run({{always, [&] { frame().commands().Run(cmd::kWanderingCamera); }},
                   // Polled inside the walk's loop, that is within a move.
                   {[&] { return v->wandering == 1 && ++polls > n % 8; },
                    [&] {
                      QCloseEvent e;
                      QCoreApplication::sendEvent(frame().windowHandle(), &e);
                    }}}));
  expect_ended_cleanly();
  std::filesystem::remove(settings_file());
}

INSTANTIATE_TEST_SUITE_P(Runs, ClosingOnABusyCore, ::testing::Range(0, 50));

// Real Qt dialogs and message boxes in place of the scripted ones.
class RealDialogs {
 public:
  explicit RealDialogs(platform::Prompter& scripted) : scripted_(scripted) {
    platform::set_prompter(&qt_);
    set_file_dialogs(nullptr);
  }
  ~RealDialogs() { platform::set_prompter(&scripted_); }
  RealDialogs(const RealDialogs&) = delete;
  RealDialogs& operator=(const RealDialogs&) = delete;

 private:
  QtPrompter qt_;
  platform::Prompter& scripted_;
};

struct ModalCase {
  const char* name;
  int command;
  const char* dialog_class;
  bool modified;
};

// The Open and Save dialogs, the print dialog and the save question before
// File New, which the signal answers with Cancel: the model is still the
// modified one, so the exit question follows.
const ModalCase kModalCases[] = {
    {"Open dialog", cmd::kFileOpen, "QFileDialog", false},
    {"Save dialog", cmd::kFileSaveAs, "QFileDialog", true},
    {"print dialog", cmd::kPrintImageAsShown, "QPrintDialog", false},
    {"save question before File New", cmd::kFileNew, "QMessageBox", true},
};

TEST_F(Closing, AQuitSignalCancelsTheOpenModalDialogThenClosesAsTheCloseBox) {
  for (const ModalCase& c : kModalCases) {
    SCOPED_TRACE(c.name);
    RealDialogs real(prompts);
    start_room(c.modified);
    QPointer<QWidget> dialog;
    int exit_questions = 0;
    std::vector<Step> steps = {
        {always, [&] { frame().commands().Run(c.command); }},
        {[&] { return modal() != nullptr && modal()->inherits(c.dialog_class); },
         [&] {
           dialog = modal();
           ::raise(SIGTERM);
         }},
    };
    if (c.modified)
      steps.push_back({[&] { return (dialog == nullptr || !dialog->isVisible()) && exit_question() != nullptr; },
                       [&] {
                         ++exit_questions;
                         answer(exit_question(), QMessageBox::No);
                       }});
    EXPECT_TRUE(run(std::move(steps)));
    EXPECT_TRUE(dialog == nullptr || !dialog->isVisible()) << "the dialog stayed";
    EXPECT_EQ(exit_questions, c.modified ? 1 : 0);
    expect_ended_cleanly();
    std::filesystem::remove(settings_file());
  }
}

TEST_F(Closing, AMessageBoxCancelledByAQuitSignalAnswersItsLastButton) {
  const struct {
    unsigned style;
    int answer;
  } cases[] = {
      {platform::kMbOk, platform::kIdOk},
      {platform::kMbYesNo, platform::kIdNo},
      {platform::kMbAbortRetryIgnore | platform::kMbIconWarning, platform::kIdIgnore},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    RealDialogs real(prompts);
    start_room(false);
    int answered = 0;
    EXPECT_TRUE(run({
        {always, [&] { answered = platform::message_box("?", "KOBU", c.style); }},
        {[] { return qobject_cast<QMessageBox*>(modal()) != nullptr; }, [] { ::raise(SIGTERM); }},
    }));
    EXPECT_EQ(answered, c.answer);
    expect_ended_cleanly();
    std::filesystem::remove(settings_file());
  }
}

TEST_F(Closing, AQuitSignalDuringTheExitQuestionCancelsItAndTheCloseAsksAgain) {
  RealDialogs real(prompts);
  start_room(true);
  QPointer<QMessageBox> first;
  bool open_between = false;
  EXPECT_TRUE(run({
      {always,
       [&] {
         QCloseEvent e;
         QCoreApplication::sendEvent(frame().windowHandle(), &e);
       }},
      {[&] { return exit_question() != nullptr; },
       [&] {
         first = exit_question();
         ::raise(SIGTERM);
       }},
      // The first question was answered with Cancel: the program stayed, and
      // the close asks again and waits for the answer.
      {[&] { return first == nullptr && exit_question() != nullptr; },
       [&] {
         open_between = frame().isVisible() && view().HasModifiedRefers();
         answer(exit_question(), QMessageBox::No);
       }},
  }));
  EXPECT_TRUE(open_between) << "the first question closed the program";
  expect_ended_cleanly();
}

}  // namespace

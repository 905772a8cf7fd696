// Another program that drags files, as a file manager does: a small window
// at the top left of the screen that, when the left button goes down in
// it, drags a "text/uri-list" of the named files (escaped as a file
// manager escapes them) until the button is let go.
// usage: drag_peer <file>...   says "ready" once its window is shown,
//                              "dragging" once the drag runs, "accepted"
//                              once a target takes it and "dropped <action>"
//                              when the drag has ended and its drop message
//                              is on the X server, then serves the data
//                              until its input ends: the target fetches it
//                              after the drop ("fetched" each time), and the
//                              input is the test's
#include "quit_with_input.h"
#include <xcb/xcb.h>
#include <QByteArray>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

// The files' names as the target reads them once the drag has ended.
class DroppedNames : public QMimeData {
 public:
  bool dropped = false;

 protected:
  QVariant retrieveData(const QString& type, QMetaType meta) const override {
    QVariant data = QMimeData::retrieveData(type, meta);
    if (dropped) say("fetched");
    return data;
  }
};

// Qt sends the drop message when the button is let go and leaves it in its
// output buffer; a reply of the server comes once it has handled every
// request before, so the message is then on its way to the target, ahead
// of anything a test does next.
void reach_server() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

class DragSource : public QWindow {
 public:
  explicit DragSource(QByteArray uri_list) : uri_list_(std::move(uri_list)) {}

 protected:
  void exposeEvent(QExposeEvent*) override {
    if (!isExposed() || said_ready_) return;
    said_ready_ = true;
    say("ready");
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    auto* data = new DroppedNames;
    data->setData(QStringLiteral("text/uri-list"), uri_list_);
    // The drag belongs to Qt once it runs, as Qt asks.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The first turn of the drag's own loop: the drag runs and holds the pointer.
    QTimer::singleShot(0, this, [] { say("dragging"); });
    QObject::connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
      if (action == Qt::IgnoreAction || said_accepted_) return;
      said_accepted_ = true;
      say("accepted");
    });
    const QPointer<DroppedNames> names(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::LinkAction);
    if (names) names->dropped = true;
    reach_server();
    std::printf("dropped %d\n", static_cast<int>(action));
    std::fflush(stdout);
  }

 private:
  QByteArray uri_list_;
  bool said_ready_ = false;
  bool said_accepted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: drag_peer <file>...\n");
    return 2;
  }
  QByteArray uri_list;
  for (int i = 1; i < argc; ++i)
    uri_list += QUrl::fromLocalFile(QString::fromLocal8Bit(argv[i])).toEncoded() + "\r\n";
  DragSource source(uri_list);
  source.setFlags(Qt::Window | Qt::FramelessWindowHint);
  source.setGeometry(0, 0, 120, 120);
  source.show();
  return exec_until_input_ends(app);
}

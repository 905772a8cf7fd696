// Another program on the desktop's clipboard, for tests of what the program
// gives to and takes from others.
// usage: clipboard_peer types              the offered types, one a line
//        clipboard_peer get <type>         the data of a type on stdout
//        clipboard_peer put <type> <file>  offers the file's bytes as the type,
//                                          says "ready", serves them until its
//                                          input ends (the test's) and says
//                                          "fetched" each time they are read
#include "quit_with_input.h"
#include <QByteArray>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <cstdio>
#include <unistd.h>

namespace {

// Data that says when another program reads it.
class ToldMimeData : public QMimeData {
 protected:
  QVariant retrieveData(const QString& type, QMetaType meta) const override {
    QVariant data = QMimeData::retrieveData(type, meta);
    std::printf("fetched\n");
    std::fflush(stdout);
    return data;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (args.size() == 2 && args[1] == "types") {
    if (const QMimeData* mime = clipboard->mimeData())
      for (const QString& type : mime->formats()) std::printf("%s\n", type.toUtf8().constData());
    return 0;
  }
  if (args.size() == 3 && args[1] == "get") {
    const QMimeData* mime = clipboard->mimeData();
    const QByteArray data = mime != nullptr ? mime->data(args[2]) : QByteArray();
    std::fwrite(data.constData(), 1, static_cast<std::size_t>(data.size()), stdout);
    return data.isEmpty() ? 1 : 0;
  }
  if (args.size() == 4 && args[1] == "put") {
    QFile file(args[3]);
    if (!file.open(QIODevice::ReadOnly)) return 2;
    auto* mime = new ToldMimeData;
    mime->setData(args[2], file.readAll());
    clipboard->setMimeData(mime);
    std::printf("ready\n");
    std::fflush(stdout);
    return exec_until_input_ends(app);
  }
  std::fprintf(stderr, "usage: clipboard_peer types | get <type> | put <type> <file>\n");
  return 2;
}

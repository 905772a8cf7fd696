/*
 * Hands addresses and files to the desktop's URL handler and starts programs as detached
 * processes.
 */
#include "platform/qt/desktop_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace platform::qt {

bool DesktopOpener::open(const std::string& address_or_path) {
  const QString text = QString::fromStdString(address_or_path);
  // All other text is taken as a local path, so a "#" or "%" in a file name stays part of the
  // name.
  const QUrl url = text.startsWith("http://", Qt::CaseInsensitive) || text.startsWith("https://", Qt::CaseInsensitive)
                       ? QUrl(text)
                       : QUrl::fromLocalFile(text);
  return QDesktopServices::openUrl(url);
}

bool DesktopOpener::start(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  // The result tells only whether the program started, not how it ended.
  return QProcess::startDetached(QString::fromStdString(program.string()), list);
}

}  // namespace platform::qt

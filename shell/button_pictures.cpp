/*
 * Finds button pictures by command id among the Qt resources.
 */
#include "shell/button_pictures.h"

#include <QFile>
#include <QString>

QIcon button_picture(int id) {
  const QString path = QStringLiteral(":/buttons/%1.png").arg(id);
  return QFile::exists(path) ? QIcon(path) : QIcon();
}

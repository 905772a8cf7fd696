/*
 * Returns the Japanese caption 開く as a QString decoded from UTF-8.
 */
#include <QString>

#include "platform/dc/font_faces.h"

QString open_caption() { return QString::fromUtf8("開く"); }

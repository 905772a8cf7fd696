#pragma once
// Shift-JIS texts in and out of Qt widgets, and the template ids the
// widgets of a dialog carry as object names (tests find them by id).

#include <QString>
#include <string>
#include <string_view>

#include "platform/text_codec.h"

inline QString from_sjis(std::string_view text) { return QString::fromStdString(platform::cp932_to_utf8(text)); }
inline std::string to_sjis(const QString& text) { return platform::utf8_to_cp932(text.toStdString()); }

template <typename W>
W* with_id(W* widget, int id) {
  widget->setObjectName(QString::number(id));
  return widget;
}

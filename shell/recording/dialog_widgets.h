#pragma once
// What the settings dialogs share: Shift-JIS texts in and out of their
// widgets, the template ids the widgets carry as object names, rows and
// the OK and Cancel buttons.

#include <QString>
#include <QWidget>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QVBoxLayout;
#include <string>
#include <string_view>

#include "platform/text_codec.h"
#include "shell/widget_text.h"


// A static text's line breaks ("\r\n" or a lone "\r") as a label shows them.
inline QString label_text(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'); }

// The refusal of a value an edit cannot take, as the framework words it.
void refuse_input(std::string_view message_utf8);

// A new row at the end of the column.
QHBoxLayout* row_of(QVBoxLayout* column);
// "OK" (1) accepts and "ｷｬﾝｾﾙ" (2) rejects the dialog.
void add_ok_cancel(QDialog* dialog, QBoxLayout* layout);

#pragma once
// While a text field of any window has the focus, the frame's keys of undo,
// cut, copy and paste are the field's: those that edit text on this
// platform act on the field (Shift+Insert pastes there under X), the others
// (Alt+Backspace) do nothing, and none runs a command on the model. A tool
// window's multi-line field does not claim Shift+Insert from the frame's
// window-wide keys by itself. The frame's other keys keep working.

#include <QObject>

class TextFieldKeys : public QObject {
 public:
  // Watches the application's keys while it lives.
  explicit TextFieldKeys(QObject* parent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

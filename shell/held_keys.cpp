#include "shell/held_keys.h"

#include <QGuiApplication>

#include "platform/input_state.h"

bool control_held() {
  return platform::key_down(platform::kVkControl) || (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0;
}

bool alt_held() {
  return platform::key_down(platform::kVkMenu) || (QGuiApplication::keyboardModifiers() & Qt::AltModifier) != 0;
}

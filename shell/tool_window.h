#pragma once
// A tool window: a modeless dialog (Qt::Tool) owned by the main frame, with
// a platform window through which the main view's bus reaches it. It
// exists only while it is shown; its slot makes it through the factory
// registered for the slot (tool_window_factories.h) and destroys it when
// it is hidden. Its close box asks the view to close it, so the slot
// writes its place at once.

#include <QDialog>
#include <QPointer>
#include <QSize>

#include "platform/window/window.h"

class Cinirw;
class QWidget;
class XView;

struct ToolWindowContext {
  QWidget* frame = nullptr;  // the owner of the dialog
  platform::WindowHandle view = platform::WindowHandle::none;  // the main view's bus
  XView* xview = nullptr;
  platform::Message close_request = 0;  // posted to the view by the close box
};

// The property on a tool window's dialog that names its platform window, so
// that a drop under the pointer can find the window that takes it.
inline constexpr char kToolWindowProperty[] = "kobu_tool_window";

class ToolWindow {
 public:
  explicit ToolWindow(const ToolWindowContext& context);
  virtual ~ToolWindow();
  ToolWindow(const ToolWindow&) = delete;
  ToolWindow& operator=(const ToolWindow&) = delete;

  QDialog& dialog() const { return *dialog_; }
  platform::WindowHandle handle() const { return handle_; }
  const ToolWindowContext& context() const { return context_; }

  // The window's own keys in its slot's section: read once it is made,
  // written when it closes (besides "win_rect", which the slot keeps).
  virtual void ReadKeys(Cinirw& ini, const char* section);
  virtual void WriteKeys(Cinirw& ini, const char* section) const;
  // The client size its controls need; the slot of the light window sizes
  // it so. The default is the current client size.
  virtual QSize SizeFromControls() const;
  // Just before it is shown: its controls are filled from its data (the
  // search window also takes the view's eye-move time and drop-image size).
  virtual void FillControls();
  // Right after it is shown, beyond the refresh its slot sends (the
  // fixtures store fills its list from the current model folder).
  virtual void AfterShown();

 protected:
  // The bus's messages (refreshes); the default answers as any window.
  virtual platform::LResult OnMessage(platform::Message m, platform::WParam w, platform::LParam l);

 private:
  ToolWindowContext context_;
  QPointer<QDialog> dialog_;
  platform::WindowHandle handle_ = platform::WindowHandle::none;
};

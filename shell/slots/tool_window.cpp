/*
 * Pairs a Qt dialog, which the user sees, with a platform window handle, through which messages
 * reach the tool window. Messages go to OnMessage first and on to the default procedure when it
 * answers 0. The close box and Esc both end in closeEvent, which posts a request to the view and
 * leaves the dialog open.
 */
#include "shell/tool_window.h"

#include <QCloseEvent>
#include <QDialog>
#include <QVariant>

#include "platform/window/message_queue.h"
#include "shell/slots/frame_rect.h"

namespace {

// The close box only asks: the view closes the window through its slot,
// which writes the window's place before it goes.
class ToolDialog : public QDialog {
 public:
  ToolDialog(QWidget* frame, platform::WindowHandle view, platform::Message close_request)
      : QDialog(frame, Qt::Tool), view_(view), close_request_(close_request) {
    setModal(false);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    // A request of 0 means there is none to send, and the close box then does nothing.
    if (close_request_ != 0) platform::post_message(view_, close_request_, 0, 0);
  }
  // Esc would hide the dialog behind its slot's back.
  void reject() override { close(); }

 private:
  platform::WindowHandle view_;
  platform::Message close_request_;
};

}  // namespace

ToolWindow::ToolWindow(const ToolWindowContext& context)
    : context_(context), dialog_(new ToolDialog(context.frame, context.view, context.close_request)) {
  platform::WindowDesc desc;
  desc.proc = [this](platform::WindowHandle h, platform::Message m, platform::WParam w, platform::LParam l) {
    const platform::LResult answer = OnMessage(m, w, l);
    // A handler that wants to keep a message from the default procedure must answer something
    // other than 0.
    return answer != 0 ? answer : platform::default_window_proc(h, m, w, l);
  };
  handle_ = platform::create_window(desc);
  dialog_->setProperty(kToolWindowProperty, static_cast<qulonglong>(handle_));
}

ToolWindow::~ToolWindow() {
  // The handle's procedure holds this object's pointer, so the handle goes first, before the
  // dialog and the members.
  platform::destroy_window(handle_);
  delete dialog_.data();
}

void ToolWindow::ReadKeys(Cinirw&, const char*) {}
void ToolWindow::WriteKeys(Cinirw&, const char*) const {}
QSize ToolWindow::SizeFromControls() const { return dialog_->size(); }
void ToolWindow::FillControls() {}
void ToolWindow::AfterShown() {}
platform::LResult ToolWindow::OnMessage(platform::Message, platform::WParam, platform::LParam) { return 0; }

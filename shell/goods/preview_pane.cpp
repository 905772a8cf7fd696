#include "shell/goods/preview_pane.h"

#include <QMoveEvent>
#include <QResizeEvent>
#include <QTimer>

#include "platform/qt/window_host.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

namespace {

constexpr int kPresentIntervalMs = 30;

}  // namespace

PreviewPane::PreviewPane(PreviewMargins margins, QWidget* parent) : QWidget(parent) {
  platform::WindowDesc desc;
  desc.rect = {0, 0, 100, 100};
  desc.visible = true;
  owner_ = platform::create_window(desc);
  xview_ = std::make_unique<XView>(owner_, nullptr);
  xview_->SetWindowLayout(margins.left, margins.top, margins.right, margins.bottom, -1, -1);
  host_ = std::make_unique<platform::qt::WindowHost>(xview_->main_window, this);
  host_->setFocusPolicy(Qt::ClickFocus);
  presenter_ = new QTimer(this);
  connect(presenter_, &QTimer::timeout, this, [this] { Present(); });
  presenter_->start(kPresentIntervalMs);
}

PreviewPane::~PreviewPane() {
  presenter_->stop();
  host_.reset();
  xview_.reset();
  platform::destroy_window(owner_);
}

void PreviewPane::ShowFile(const std::string& path, double eye_distance) {
  XView& view = *xview_;
  if (path.empty() || view.OpenModelFile(path.c_str(), 1) == 0) {
    view.ClearModel();
    view.BuildEmptyModel();
  }
  if (view.root) view.root->UpdateWorldTransforms(1);
  // The fit below stands off from the model's extent, which the view would
  // otherwise measure only at its next redraw.
  view.MeasureModel();
  view.SetCamera({eye_distance, -eye_distance, eye_distance}, {0, 0, 0}, 0, 0);  // lens 0: unchanged
  view.FitViewToModel(0);
  view.Redraw(0);
  Present();
}

void PreviewPane::FollowScreenPlace() {
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  const platform::WindowRect place{origin.x(), origin.y(), width(), height()};
  if (platform::window_rect(owner_) != place) platform::move_window(owner_, place);
}

void PreviewPane::Present() {
  FollowScreenPlace();
  if (xview_->main_dc) host_->present(*xview_->main_dc);
}

void PreviewPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (width() <= 0 || height() <= 0) return;
  FollowScreenPlace();
  xview_->LayoutWindows(0, width(), height());
  xview_->Redraw(0);
  Present();
}

void PreviewPane::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  FollowScreenPlace();
}

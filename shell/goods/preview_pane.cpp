/*
 * Builds an XView on an owner window of its own and puts that view's main window inside the pane
 * through a child host. ShowFile swaps the model and aims the camera; resizeEvent hands the pane's
 * new size to the view and redraws it.
 */
#include "shell/goods/preview_pane.h"

#include <QResizeEvent>

#include "platform/qt/screen_place.h"
#include "platform/qt/window_host.h"
#include "scene/tree/xtrunk.h"
#include "xview/core/xview.h"

PreviewPane::PreviewPane(PreviewMargins margins, QWidget* parent) : QWidget(parent) {
  platform::WindowDesc desc;
  desc.rect = {0, 0, 100, 100};
  desc.visible = true;
  owner_ = platform::create_window(desc);
  xview_ = std::make_unique<XView>(owner_, nullptr);
  xview_->SetWindowLayout(margins.left, margins.top, margins.right, margins.bottom, -1, -1);
  host_ = std::make_unique<platform::qt::WindowHost>(xview_->main_window, this);
  host_->setFocusPolicy(Qt::ClickFocus);
  new platform::qt::ScreenPlace(*this, owner_);
}

PreviewPane::~PreviewPane() {
  // The host wraps a window of the XView, and the XView was built on owner_, so each goes before
  // the thing it rests on.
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
}

void PreviewPane::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // A pane with no area keeps the layout it last had.
  if (width() <= 0 || height() <= 0) return;
  xview_->LayoutWindows(0, width(), height());
  xview_->Redraw(0);
}

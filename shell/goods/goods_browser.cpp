#include "shell/goods/goods_browser.h"

#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string>

#include "common/ini/inirw.h"
#include "platform/qt/work_area.h"
#include "platform/text_codec.h"
#include "shell/goods/goods_list.h"
#include "shell/goods/goods_tree.h"
#include "shell/goods/preview_form.h"
#include "shell/slots/text_sized.h"
#include "xview/core/xview.h"

namespace {

constexpr const char* kFrameSection = "Cselectframe";
constexpr const char* kPreviewSection = "CselebXview";
constexpr int kFolderTextSize = 4096;

}  // namespace

CBuppin::CBuppin(const ToolWindowContext& context) : ToolWindow(context) {
  QDialog& d = dialog();
  d.setWindowTitle(QString::fromUtf8("物品"));
  d.setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(&d);
  layout->setContentsMargins(0, 0, 0, 0);
  outer_ = new QSplitter(Qt::Horizontal, &d);
  inner_ = new QSplitter(Qt::Vertical, outer_);
  auto drop_target = [this] { return DropTarget(); };
  list_ = new CListCtrlView([this](const std::string& path) { preview_->ShowFile(path); }, drop_target);
  tree_ = new Cselebtree([this](const std::filesystem::path& folder) { list_->ShowFolder(folder); }, inner_);
  preview_ = new CselebXview([this] { tree_->OpenAtPath(tree_->current_folder()); }, drop_target, inner_);
  inner_->addWidget(tree_);
  inner_->addWidget(preview_);
  inner_->setSizes({200, 100});
  outer_->addWidget(inner_);
  outer_->addWidget(list_);
  // The left column takes the width the user gave it, even below what the
  // preview's controls would like (they are cut then), and keeps it when
  // the window is resized.
  inner_->setMinimumWidth(1);
  fit_to_characters(tree_, 8, 6);
  fit_to_characters(list_, 16, 6);
  // The first column starts wide enough for the preview's controls and the
  // folder names, never wider than the screen allows. The window's least
  // width asks room for the controls alone: names of any length are
  // reached by the tree's scroll bar.
  const int widest = WidestFirstColumn();
  const int controls_width = preview_->sizeHint().width();
  first_column_width_ = std::min(std::max(controls_width, TreeWidthForNames()), widest);
  outer_->setMinimumWidth(std::min(controls_width, widest) + outer_->handleWidth() + list_->minimumWidth());
  outer_->setStretchFactor(0, 0);
  outer_->setStretchFactor(1, 1);
  outer_->setSizes({first_column_width_, 300});
  layout->addWidget(outer_);
  preview_->set_read_limit(kDefaultReadLimit);
}

CBuppin::~CBuppin() = default;

int CBuppin::TreeWidthForNames() const {
  // The widest of the opened folders' names with its indentation and icon,
  // inside the tree's frame and beside a scroll bar.
  const QAbstractItemView& view = *tree_;
  return view.sizeHintForColumn(0) + 2 * tree_->frameWidth() +
         tree_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree_);
}

int CBuppin::WidestFirstColumn() const {
  const QWidget& near = context().frame != nullptr ? *context().frame : dialog();
  const QPoint centre = near.frameGeometry().center();
  const platform::WindowRect area = platform::qt::work_area_at(centre.x(), centre.y());
  if (area.width <= 0) return std::numeric_limits<int>::max();
  // The tool window's border is taken to be as wide as the main frame's.
  const int border = near.frameGeometry().width() - near.width();
  return std::max(area.width - border - outer_->handleWidth() - list_->minimumWidth(), 1);
}

platform::WindowHandle CBuppin::DropTarget() const {
  return context().xview != nullptr ? context().xview->main_window : platform::WindowHandle::none;
}

void CBuppin::ReadKeys(Cinirw& ini, const char* section) {
  int width = first_column_width_;
  ini.GetInt("splitter_cw", &width, section, first_column_width_);
  width = std::clamp(width, 0, WidestFirstColumn());
  const QList<int> sizes = outer_->sizes();
  const int total = sizes.size() == 2 ? sizes[0] + sizes[1] : width + 300;
  outer_->setSizes({width, std::max(total - width, 1)});
  std::string folder(kFolderTextSize, '\0');
  ini.GetString("m_last_folder", folder.data(), kFolderTextSize, kFrameSection, "");
  folder.resize(std::char_traits<char>::length(folder.c_str()));
  tree_->set_current_folder(platform::cp932_to_utf8(folder));
  int limit = kDefaultReadLimit;
  ini.GetInt("m_xview_read_limit", &limit, kPreviewSection, kDefaultReadLimit);
  preview_->set_read_limit(limit);
}

void CBuppin::WriteKeys(Cinirw& ini, const char* section) const {
  const QList<int> sizes = outer_->sizes();
  if (!sizes.isEmpty()) ini.SetDouble("splitter_cw", sizes[0], section);
  ini.SetString("m_last_folder", platform::utf8_to_cp932(tree_->current_folder()).c_str(), kFrameSection);
  ini.SetDouble("m_xview_read_limit", preview_->read_limit(), kPreviewSection);
}

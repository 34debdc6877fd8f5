#include "platform/widgets/Form.h"

#include <QFont>
#include <QScreen>
#include <QVariant>
#include <algorithm>
#include <cstdlib>

#include "platform/widgets/Controls.h"

namespace widgets {
namespace {

constexpr const char* kFontHeight = "fontHeight";
constexpr const char* kDesignPosition = "designPosition";

void ApplyFontHeight(QWidget* widget) {
  QVariant height = widget->property(kFontHeight);
  if (!height.isValid()) return;
  QFont font = widget->font();
  font.setPixelSize(std::abs(height.toInt()));
  widget->setFont(font);
}

}  // namespace

TForm::TForm(QWidget* parent) : QWidget(parent) {}

void TForm::ApplyDesignProperties() {
  design_frame_ = QRect(property(kDesignPosition).toPoint(), size());
  // The form's own font first: children without one of their own inherit it.
  ApplyFontHeight(this);
  for (QWidget* child : findChildren<QWidget*>()) ApplyFontHeight(child);
  // TLabel has no meta-object of its own, so findChildren<TLabel*> would take
  // every QLabel for one: look at the real type instead.
  for (QLabel* child : findChildren<QLabel*>()) {
    if (auto* label = dynamic_cast<TLabel*>(child)) label->FitText();
  }
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (fitted_ || design_frame_.isNull()) return;
  fitted_ = true;
  QSize frame_extra = frameGeometry().size() - geometry().size();
  resize(design_frame_.size() - frame_extra);
  move(OnScreen(design_frame_.topLeft()));  // a window's position is its frame's
}

QPoint TForm::OnScreen(QPoint position) const {
  // Above 96 dpi the design position is scaled with everything else and can
  // put the window partly past the screen's edge: keep it on the available
  // area, the top-left corner first when the window is larger than that.
  const QScreen* where = screen();
  if (where == nullptr) return position;
  const QRect available = where->availableGeometry();
  const QSize outer = frameGeometry().size();
  const int x =
      std::max(available.left(), std::min(position.x(), available.right() + 1 - outer.width()));
  const int y =
      std::max(available.top(), std::min(position.y(), available.bottom() + 1 - outer.height()));
  return {x, y};
}

}  // namespace widgets

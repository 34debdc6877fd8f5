#include "platform/widgets/Image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace widgets {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

graphics::TDisplaySurface& TImage::Canvas() {
  if (!canvas_) {
    canvas_.emplace(width(), height());
    update();
  }
  return *canvas_;
}

void TImage::CanvasChanged() {
  if (!canvas_) return;
  if (width() != canvas_->Width() || height() != canvas_->Height()) {
    resize(canvas_->Width(), canvas_->Height());
  }
  update();
}

void TImage::paintEvent(QPaintEvent* event) {
  if (!canvas_) return;
  // Only the exposed part is composed: a large picture is mostly clipped away
  // by the panel around it.
  QRect area = event->rect().intersected(QRect(0, 0, canvas_->Width(), canvas_->Height()));
  if (area.isEmpty()) return;
  graphics::TBitmap shown = canvas_->Shown(area.x(), area.y(), area.width(), area.height());
  QImage image(shown.Width(), shown.Height(), QImage::Format_RGB888);
  for (int y = 0; y < shown.Height(); ++y) {
    std::copy_n(reinterpret_cast<const uchar*>(shown.Row(y)), 3 * shown.Width(), image.scanLine(y));
  }
  QPainter(this).drawImage(area.topLeft(), image);
}

}  // namespace widgets

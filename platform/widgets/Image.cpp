#include "platform/widgets/Image.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace widgets {

TImage::TImage(QWidget* parent) : QWidget(parent) {}

graphics::TDisplaySurface& TImage::Canvas() {
  if (!canvas_) {
    canvas_.emplace(width(), height());
    update();
  }
  return *canvas_;
}

QSize TImage::LogicalSize(int device_width, int device_height, qreal ratio) {
  // One picture pixel on one device pixel: at a scale factor of 1.5 or 2 the
  // widget is smaller in layout units, never the picture larger on screen.
  return {static_cast<int>(std::ceil(device_width / ratio)),
          static_cast<int>(std::ceil(device_height / ratio))};
}

void TImage::CanvasChanged() {
  if (!canvas_) return;
  const QSize size = LogicalSize(canvas_->Width(), canvas_->Height(), devicePixelRatioF());
  if (this->size() != size) resize(size);
  update();
}

void TImage::paintEvent(QPaintEvent* event) {
  if (!canvas_) return;
  // Only the exposed part is composed: a large picture is mostly clipped away
  // by the panel around it. The exposed rectangle is in layout units; the
  // surface is in device pixels.
  const qreal ratio = devicePixelRatioF();
  const QRectF exposed = event->rect();
  const QRect device(QPoint(static_cast<int>(std::floor(exposed.left() * ratio)),
                            static_cast<int>(std::floor(exposed.top() * ratio))),
                     QPoint(static_cast<int>(std::ceil((exposed.right() + 1) * ratio)) - 1,
                            static_cast<int>(std::ceil((exposed.bottom() + 1) * ratio)) - 1));
  QRect area = device.intersected(QRect(0, 0, canvas_->Width(), canvas_->Height()));
  if (area.isEmpty()) return;
  graphics::TBitmap shown = canvas_->Shown(area.x(), area.y(), area.width(), area.height());
  QImage image(shown.Width(), shown.Height(), QImage::Format_RGB888);
  for (int y = 0; y < shown.Height(); ++y) {
    std::copy_n(reinterpret_cast<const uchar*>(shown.Row(y)), 3 * shown.Width(), image.scanLine(y));
  }
  image.setDevicePixelRatio(ratio);
  QPainter(this).drawImage(QPointF(area.x() / ratio, area.y() / ratio), image);
}

}  // namespace widgets

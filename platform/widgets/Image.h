#pragma once

#include <QWidget>
#include <optional>

#include "platform/graphics/DisplaySurface.h"

namespace widgets {

// The picture area: shows its display surface unscaled from the top-left
// corner, one surface pixel on one device pixel at any scale factor, and
// takes the surface's size. Until the surface is first used it
// shows nothing, so its parent's face shows through.
class TImage : public QWidget {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr);

  // The display surface, created blank white at the current size on first use.
  graphics::TDisplaySurface& Canvas();
  bool HasCanvas() const { return canvas_.has_value(); }

  // Brings the size and the view up to date after the surface changed.
  void CanvasChanged();

  // The widget size, in layout units, that shows a surface of the given
  // device size at `ratio` device pixels a unit.
  static QSize LogicalSize(int device_width, int device_height, qreal ratio);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<graphics::TDisplaySurface> canvas_;
};

// RAII: calls CanvasChanged() on the way out, however the block ends.
class CanvasChangeScope {
 public:
  explicit CanvasChangeScope(TImage& image) : image_(image) {}
  ~CanvasChangeScope() { image_.CanvasChanged(); }
  CanvasChangeScope(const CanvasChangeScope&) = delete;
  CanvasChangeScope& operator=(const CanvasChangeScope&) = delete;

 private:
  TImage& image_;
};

}  // namespace widgets

#pragma once

#include <QWidget>

namespace widgets {

// A top-level window laid out from design data. Its design size is the outer
// frame (caption and borders included) and its "designPosition" property the
// frame's top-left corner on the screen; the first show fits the client area
// to them once the frame is known.
// Design fonts are given as a "fontHeight" property the Windows way: a
// negative height is the character height in pixels without internal leading.
class TForm : public QWidget {
 public:
  explicit TForm(QWidget* parent = nullptr);

 protected:
  // Call after the layout data is loaded.
  void ApplyDesignProperties();
  void showEvent(QShowEvent* event) override;

 private:
  // `position` moved just enough to keep the window on its screen's
  // available area.
  QPoint OnScreen(QPoint position) const;

  QRect design_frame_;
  bool fitted_ = false;
};

}  // namespace widgets

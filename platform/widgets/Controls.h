#pragma once

// Stand-ins for the plain controls of the desktop class library: the Qt
// widget each one is, under the name the form declares.
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace widgets {

// A frame with a lowered outer bevel and no caption.
class TPanel : public QFrame {
 public:
  using QFrame::QFrame;
};

// Grows to show its whole caption where the stand-in font is wider than the
// design font; it never shrinks below its design size.
class TLabel : public QLabel {
 public:
  using QLabel::QLabel;

  void FitText() {
    int needed = sizeHint().width();
    if (needed > width()) resize(needed, height());
  }
};

// Enter or Return on a focused button presses it, as Space does.
class TButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      event->accept();
      click();
      return;
    }
    QPushButton::keyPressEvent(event);
  }
};

class TEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
};

}  // namespace widgets

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// Answers the next modal window of type T (a dialog or an error box) from a
// timer, the way a user would while the code under test waits for it.
template <typename T>
class ModalDriver {
 public:
  explicit ModalDriver(std::function<void(T*)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
      if (modal == nullptr || !modal->isVisible()) return;
      timer_.stop();
      ++answered_;
      answer_(modal);
    });
    timer_.start();
  }

  int Answered() const { return answered_; }

 private:
  std::function<void(T*)> answer_;
  QTimer timer_;
  int answered_ = 0;
};

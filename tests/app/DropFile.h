#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <string>

// Drags `url` over `window` and drops it there, as a file manager would.
// Returns whether the window accepted the drag.
inline bool DropUrl(QWidget* window, const QUrl& url) {
  QMimeData data;
  data.setUrls({url});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  return enter.isAccepted();
}

inline bool DropFile(QWidget* window, const std::string& path) {
  return DropUrl(window, QUrl::fromLocalFile(QString::fromStdString(path)));
}

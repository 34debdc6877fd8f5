#pragma once

#include <QString>

#include "platform/widgets/Application.h"

// The program's name, which titles it to the desktop and captions every
// error box.
inline const QString kApplicationTitle = QStringLiteral("TESSARIN");

// What start-up does to the application object before the window exists; the
// window tests start the same way.
inline void PrepareApplication(widgets::TApplication& application) {
  application.SetTitle(kApplicationTitle);
}

#pragma once

#include <QLocale>

// Puts the program's own texts (the verdict lines, the paste action, the
// controls' accessible names) in the language of `locale` when there is a
// translation for it, in place of any installed before; the captions and
// messages every user knows the tool by stay as they are. Returns whether one
// was found.
bool InstallTranslations(const QLocale& locale);

#pragma once

#include <QString>

namespace tessel::gui {

// The locale of Qt's own texts (the standard buttons of message boxes, edit menus) for a language
// of the program, named as its language file; empty for English and for a language Qt's texts
// are not matched to.
QString qtLocaleOf(const QString& language);

// Makes Qt's own texts follow the language: loads Qt's translation for its locale from Qt's
// translations folder, or from "translations" beside the executable, in place of the previous
// language's. English, a language without a locale or a missing translation leave Qt's texts in
// English. True when a translation is in use.
bool followLanguageInQt(const QString& language);

} // namespace tessel::gui

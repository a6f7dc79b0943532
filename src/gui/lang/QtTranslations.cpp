#include "gui/lang/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <memory>

namespace tessel::gui {

namespace {

struct LanguageLocale
{
    const char* language;
    const char* locale;
};

// The shipped languages that Qt has its own texts for; a language file added later stays with
// Qt's English until it is named here.
constexpr LanguageLocale Locales[] = {
    {"Deutsch", "de"},
    {"Italiano", "it"},
};

QPointer<QTranslator> installed;

} // namespace

QString qtLocaleOf(const QString& language)
{
    for (const LanguageLocale& entry : Locales) {
        if (language.compare(QLatin1String(entry.language), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(entry.locale);
    }
    return {};
}

bool followLanguageInQt(const QString& language)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QString locale = qtLocaleOf(language);
    if (!app || locale.isEmpty())
        return false;

    // A Linux installation finds Qt's translations where Qt was installed; the Windows package
    // carries them in a folder of its own beside the program.
    const QString file = QStringLiteral("qtbase_") + locale;
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
        if (translator->load(file, folder)) {
            translator->setParent(app);
            installed = translator.release();
            QCoreApplication::installTranslator(installed);
            return true;
        }
    }
    return false;
}

} // namespace tessel::gui

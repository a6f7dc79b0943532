// The Yes, No, OK and Cancel of the standard message boxes come from Qt, not from the language
// table: they must follow the language chosen at start-up and in the options window.

#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/lang/QtTranslations.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/widgets/Prompt.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tessel;
using namespace tessel::gui;

namespace {

// A program folder with the shipped language files and a settings file that chooses language.
struct ProgramFolder
{
    QTemporaryDir dir;

    explicit ProgramFolder(const QString& language)
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("LANGUAGE"));
        const QDir shipped(QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE"));
        for (const QString& name : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(name), root.filePath(QStringLiteral("LANGUAGE/") + name));
        QFile settings(root.filePath(QStringLiteral("Tessel.xml")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("<Conf_Settings><lastlang><language>" + language.toUtf8() +
                           "</language></lastlang></Conf_Settings>");
    }

    QString path() const { return dir.path(); }
};

// The captions a message box gives its standard buttons as it is made.
QStringList messageBoxButtons()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("VUV4710"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
            box.button(QMessageBox::Ok)->text(), box.button(QMessageBox::Cancel)->text()};
}

QStringList buttonBoxButtons()
{
    QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                         QDialogButtonBox::Cancel);
    return {box.button(QDialogButtonBox::Yes)->text(), box.button(QDialogButtonBox::No)->text(),
            box.button(QDialogButtonBox::Ok)->text(), box.button(QDialogButtonBox::Cancel)->text()};
}

const QStringList English = {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("OK"),
                             QStringLiteral("Cancel")};
const QStringList German = {QStringLiteral("&Ja"), QStringLiteral("&Nein"), QStringLiteral("OK"),
                            QStringLiteral("Abbrechen")};
const QStringList Italian = {QStringLiteral("&Sì"), QStringLiteral("&No"), QStringLiteral("OK"),
                             QStringLiteral("Annulla")};

void requireQtTranslations()
{
#ifdef Q_OS_WIN
    // The Windows package brings them beside the program; a test build run in place may lack them.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")) &&
        !QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/qtbase_de.qm")))
        QSKIP("Qt's translations are not installed beside this build");
#endif
}

} // namespace

class QtTranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { followLanguageInQt(QStringLiteral("English")); }

    void languagesMatchQtLocales_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::newRow("English") << QStringLiteral("English") << QString();
        QTest::newRow("Deutsch") << QStringLiteral("Deutsch") << QStringLiteral("de");
        QTest::newRow("Italiano") << QStringLiteral("Italiano") << QStringLiteral("it");
        QTest::newRow("file name in other letters") << QStringLiteral("DEUTSCH") << QStringLiteral("de");
        QTest::newRow("a language Qt is not matched to") << QStringLiteral("Klingon") << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void languagesMatchQtLocales()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QCOMPARE(qtLocaleOf(language), locale);
    }

    void theLanguageOfTheStartIsQtsToo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("English") << QStringLiteral("English") << English;
        QTest::newRow("Deutsch") << QStringLiteral("Deutsch") << German;
        QTest::newRow("Italiano") << QStringLiteral("Italiano") << Italian;
        // A remembered language whose file is gone starts in English, and so does Qt.
        QTest::newRow("missing file") << QStringLiteral("Français") << English;
    }

    void theLanguageOfTheStartIsQtsToo()
    {
        requireQtTranslations();
        QFETCH(QString, language);
        QFETCH(QStringList, captions);
        // A language from a previous window must not linger.
        followLanguageInQt(QStringLiteral("Italiano"));
        ProgramFolder folder(language);
        TFDivezaRavaDudo main(folder.path());
        QCOMPARE(messageBoxButtons(), captions);
        QCOMPARE(buttonBoxButtons(), captions);
    }

    void choosingALanguageTurnsQtsTextsAtOnce()
    {
        requireQtTranslations();
        ProgramFolder folder(QStringLiteral("English"));
        RecordingPrompter prompts;
        TFDivezaRavaDudo main(folder.path());
        main.createWindows();
        TFSoftOptions& options = *main.FSoftOptions;
        options.show();
        QVERIFY(QTest::qWaitForWindowExposed(&options));
        QCOMPARE(messageBoxButtons(), English);

        const auto choose = [&](const QString& language) {
            for (QLabel* label : options.L_L) {
                if (label->isVisible() && label->text() == language) {
                    prompts.queue(Answer::Yes);
                    QTest::mouseClick(label, Qt::LeftButton);
                    return true;
                }
            }
            return false;
        };
        QVERIFY(choose(QStringLiteral("Deutsch")));
        QCOMPARE(messageBoxButtons(), German);
        QVERIFY(choose(QStringLiteral("Italiano")));
        QCOMPARE(messageBoxButtons(), Italian);
        QVERIFY(choose(QStringLiteral("English")));
        QCOMPARE(messageBoxButtons(), English);

        // Declining the question keeps the language, the windows' and Qt's alike.
        QVERIFY(choose(QStringLiteral("Deutsch")));
        prompts.queue(Answer::No);
        for (QLabel* label : options.L_L) {
            if (label->text() == QStringLiteral("English"))
                QTest::mouseClick(label, Qt::LeftButton);
        }
        QCOMPARE(messageBoxButtons(), German);
        options.reject();
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslations_test.moc"

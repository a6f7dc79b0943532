// A whole run of the program as a user makes it: every window opened once in each language, then the
// program closed from the main window and its windows deleted as main() deletes them. Windows borrow
// the application values, the language table and the access window's model; in the sanitizer build a
// window that reads any of them after it is gone, at any step or at the end, aborts this test.
#include "gui/WindowTour.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tessel;
using namespace tessel::gui;
using namespace tessel::gui::tour;

namespace {

LanguageTable tableOf(const QString& language)
{
    LanguageTable table;
    if (language != QStringLiteral("English"))
        table.Read_Lang_File(QDir(ShippedLanguages).filePath(language + QStringLiteral(".lng")));
    return table;
}

} // namespace

class EveryWindowThenQuitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyWindowInEveryLanguageThenCloseFromTheMainWindow()
    {
        QTemporaryDir dir;
        QVERIFY(makeProgramFolder(QDir(dir.path())));
        RecordingPrompter prompts;

        // Created and deleted as main() does, the windows in their fixed order after the main window.
        auto main = std::make_unique<TFDivezaRavaDudo>(dir.path());
        main->createWindows();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
        QVERIFY(main->values().hasActiveConfiguration());

        const QStringList everyWindow = {QStringLiteral("FAbout"),
                                         QStringLiteral("FNew_Project"),
                                         QStringLiteral("FOpenConf"),
                                         QStringLiteral("FParGen"),
                                         QStringLiteral("FEnOcean_SetAccess2"),
                                         QStringLiteral("FEnOcean_Device"),
                                         QStringLiteral("FEnOcean_Variable"),
                                         QStringLiteral("FVariableMap"),
                                         QStringLiteral("TFRadioLearn"),
                                         QStringLiteral("TFRadioMonitor"),
                                         QStringLiteral("FDeviceImport"),
                                         QStringLiteral("FBoot"),
                                         QStringLiteral("FSoftOptions")};
        const QStringList languages = {QStringLiteral("English"), QStringLiteral("Deutsch"),
                                       QStringLiteral("Italiano")};
        for (qsizetype i = 0; i < languages.size(); ++i) {
            const QString& language = languages[i];
            QCOMPARE(main->Btn_Prm_Gen->text(), tableOf(language)[TextId::SetCommunication]);

            QStringList opened;
            opened.append(openAndClose(main->Btn_Info));
            opened.append(openAndClose(main->Btn_New));
            opened.append(openAndClose(main->Btn_Open));
            opened.append(openAndClose(main->Btn_Prm_Gen));
            QStringList overStepThree;
            opened.append(openAndClose(main->Btn_EnOcean_Access,
                                       [&](QDialog* access) { overStepThree = openStepThreeWindows(access); }));
            opened.append(overStepThree);
            opened.append(openAndClose(main->Btn_CreateBin));
            // The options window last: it takes the next language, and OK keeps it as the setting.
            const QString next = i + 1 < languages.size() ? languages[i + 1] : QString();
            opened.append(openAndClose(main->Btn_Opz, [&](QDialog*) {
                if (next.isEmpty())
                    return;
                TFSoftOptions* options = main->FSoftOptions;
                const qsizetype slot = options->SL_Languages.indexOf(next + QStringLiteral(".lng"));
                if (slot < 0 || slot >= TFSoftOptions::SlotsPerPage)
                    return;
                prompts.queue(Answer::Yes);
                QTest::mouseClick(options->L_L[static_cast<std::size_t>(slot)], Qt::LeftButton);
                QTest::mouseClick(options->Btn_OK, Qt::LeftButton);
            }));
            QCOMPARE(opened, everyWindow);
        }
        // The language questions were the only prompts: no step refused or failed on the way.
        QCOMPARE(prompts.entries().size(), std::size_t(2));
        for (const RecordingPrompter::Entry& e : prompts.entries())
            QCOMPARE(e.kind, QStringLiteral("yesno"));

        // A window borrows from the window it stands over (the main window's values, the access
        // window's model), so it must go while that one is still whole, whether or not its destructor
        // reads what it borrowed today. An owner being destroyed already answers as a plain QWidget.
        QStringList expectedOwners;
        QStringList ownersAtDeletion;
        for (QDialog* window : main->findChildren<QDialog*>()) {
            const QObject* owner = window->parent();
            const QString name = window->objectName();
            expectedOwners.append(name + QStringLiteral(" over ") + QLatin1String(owner->metaObject()->className()));
            QObject::connect(window, &QObject::destroyed, [&ownersAtDeletion, owner, name] {
                ownersAtDeletion.append(name + QStringLiteral(" over ") +
                                        QLatin1String(owner->metaObject()->className()));
            });
        }

        QTest::mouseClick(main->Btn_Close, Qt::LeftButton);
        QVERIFY(!main->isVisible());
        main.reset();
        expectedOwners.sort();
        ownersAtDeletion.sort();
        QCOMPARE(ownersAtDeletion, expectedOwners);

        QFile settings(dir.filePath(QStringLiteral("Tessel.xml")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(settings.readAll().contains("<language>Italiano</language>"));
    }
};

QTEST_MAIN(EveryWindowThenQuitTest)
#include "EveryWindowThenQuit_test.moc"

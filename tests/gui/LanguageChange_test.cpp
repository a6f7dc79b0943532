// Another language chosen in the options window while the program runs: which windows take it at
// once and which keep the language of the start, with every window made and the step 3 windows
// that are made on first use opened once before.
#include "app/AppValues.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/comm/TFParGen.h"
#include "gui/enocean/TFEnOcean_Device.h"
#include "gui/enocean/TFEnOcean_SetAccess2.h"
#include "gui/enocean/TFEnOcean_Variable.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/map/TFVariableMap.h"
#include "gui/radio/TFRadioLearn.h"
#include "gui/radio/TFRadioMonitor.h"
#include "gui/update/TFBoot.h"
#include "gui/widgets/Prompt.h"
#include "lang/TextId.h"
#include "lang/ULanguage.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace tessel;
using namespace tessel::gui;

namespace {

const QString ShippedLanguages = QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE");

void copyShippedLanguages(const QString& programFolder)
{
    const QDir target(QDir(programFolder).filePath(QStringLiteral("LANGUAGE")));
    QDir().mkpath(target.path());
    const QDir source(ShippedLanguages);
    for (const QString& name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), target.filePath(name)));
}

// Clicks button, which shows a window modally, and closes whatever modal window is then on top.
void openAndClose(QAbstractButton* button)
{
    auto* poll = new QTimer(button);
    poll->setInterval(5);
    const QDeadlineTimer deadline(10000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shown && !deadline.hasExpired())
            return;
        poll->stop();
        poll->deleteLater();
        if (shown)
            shown->reject();
    });
    poll->start();
    QTest::mouseClick(button, Qt::LeftButton);
}

QString labelText(const QWidget* window, const char* name)
{
    const auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

QString buttonText(const QWidget* window, const char* name)
{
    const auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

} // namespace

class LanguageChangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachWindowFollowsOrKeepsTheLanguage()
    {
        QTemporaryDir dir;
        copyShippedLanguages(dir.path());
        RecordingPrompter prompts;
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        main.show();
        auto* access = qobject_cast<TFEnOcean_SetAccess2*>(main.FEnOcean_SetAccess2);
        QVERIFY(access);

        // The map, Learn devices and Monitor windows are made when first opened; they are then kept,
        // and so is the program's run with them until the main window goes, last.
        access->show();
        for (const char* name : {"Btn_Variable_Map", "Btn_Learn_Devices", "Btn_Radio_Monitor"})
            openAndClose(access->findChild<QAbstractButton*>(QString::fromLatin1(name)));
        access->hide();
        TFVariableMap* map = access->variableMapWindow();
        TFRadioLearn* learn = access->learnWindow();
        TFRadioMonitor* monitor = access->monitorWindow();
        QVERIFY(map && learn && monitor);
        QCOMPARE(map->windowTitle(), QStringLiteral("Variable map"));

        // Yes to Italiano, then Cancel: the table holds Italian, the setting stays English.
        prompts.queue(Answer::Yes);
        TFSoftOptions* options = main.FSoftOptions;
        QTimer::singleShot(0, options, [options] {
            QTRY_VERIFY(options->isVisible());
            QTest::mouseClick(options->L_L[2], Qt::LeftButton);
            QTest::mouseClick(options->Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"Do you want to change the Language from English to Italiano?"});

        const LanguageTable english;
        LanguageTable italian;
        QVERIFY(italian.Read_Lang_File(QDir(ShippedLanguages).filePath(QStringLiteral("Italiano.lng"))));

        struct Shown
        {
            const char* what;
            std::function<QString()> text;
            int index;
            bool follows;
        };
        const QWidget* device = access->deviceDialog();
        const QWidget* variable = access->variableDialog();
        const std::vector<Shown> cases = {
            // Not in the design's list: they take the new language at once, as users expect.
            {"map caption", [&] { return map->windowTitle(); }, TextId::MapTitle, true},
            {"map header", [&] { return map->P_Title->L_SW_Desc->text(); }, TextId::MapTitle, true},
            {"map export", [&] { return buttonText(map, "Btn_Export_CSV"); }, TextId::MapExportCsv, true},
            {"learn caption", [&] { return learn->windowTitle(); }, TextId::LearnDevices, true},
            {"learn close", [&] { return buttonText(learn, "Btn_Close"); }, TextId::RadioClose, true},
            {"learn port", [&] { return labelText(learn, "L_Port"); }, TextId::RadioPort, true},
            {"monitor pause", [&] { return buttonText(monitor, "Btn_Pause"); }, TextId::RadioPause, true},
            // Listed windows that take the new language at once.
            {"step 2 caption", [&] { return main.FParGen->windowTitle(); }, TextId::ParGenCaption, true},
            {"update caption", [&] { return main.FBoot->windowTitle(); }, TextId::UpdateCaption, true},
            {"update cancel", [&] { return buttonText(main.FBoot, "Btn_Cancel"); }, TextId::UpdateCancel, true},
            // Step 3 and its dialogs keep the language of the start until the next one.
            {"step 3 caption", [&] { return access->windowTitle(); }, TextId::AccessCaption, false},
            {"step 3 list", [&] { return labelText(access, "L_ID_Devices_List"); }, TextId::DevicesList, false},
            {"step 3 learn button", [&] { return buttonText(access, "Btn_Learn_Devices"); }, TextId::LearnDevices,
             false},
            {"device label", [&] { return labelText(device, "L_DevEnOcean_SecType"); }, TextId::DeviceIdLabel + 2,
             false},
            {"device cancel", [&] { return buttonText(device, "Btn_Cancel"); }, TextId::DeviceCancel, false},
            {"variable label", [&] { return labelText(variable, "L_Var_Position"); }, TextId::CaseLabel + 4, false},
        };
        for (const Shown& c : cases) {
            QVERIFY2(english[c.index] != italian[c.index], c.what);
            const QString expected = c.follows ? italian[c.index] : english[c.index];
            QVERIFY2(c.text() == expected, qPrintable(QStringLiteral("%1: \"%2\", expected \"%3\"")
                                                          .arg(QString::fromLatin1(c.what), c.text(), expected)));
        }
    }

    void aWindowFollowsOnlyItsOwnTable()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        copyShippedLanguages(first.path());
        AppValues values;
        values.initFolders(first.path());
        AppValues others;
        others.initFolders(second.path());
        TEnOcean_Model model;
        TFRadioLearn learn(values, model, nullptr);
        TFRadioLearn otherLearn(others, model, nullptr);

        values.language = QStringLiteral("Deutsch");
        Load_Lang(values.lang, values);
        others.lang.applyLines(QStringLiteral("STR1350 = Other\n"));
        QVERIFY(values.lang[TextId::LearnDevices] != QStringLiteral("Learn devices"));
        DialogBase::applyLanguageChange(values.lang);
        QCOMPARE(learn.windowTitle(), values.lang[TextId::LearnDevices]);
        QCOMPARE(otherLearn.windowTitle(), QStringLiteral("Learn devices"));
    }
};

QTEST_MAIN(LanguageChangeTest)
#include "LanguageChange_test.moc"

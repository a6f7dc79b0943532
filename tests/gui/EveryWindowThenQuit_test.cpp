// A whole run of the program as a user makes it: every window opened once in each language, then the
// program closed from the main window and its windows deleted as main() deletes them. Windows borrow
// the application values, the language table and the access window's model; in the sanitizer build a
// window that reads any of them after it is gone, at any step or at the end, aborts this test.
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

namespace {

const QString ShippedLanguages = QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE");
const QString ImageFixtures = QStringLiteral(TESSEL_FIXTURES "/image");

bool copyFile(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    return QFile::copy(from, to);
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// A program folder with the shipped languages, a catalog and a remembered configuration of one device
// with two variables, so that every step has something to show. The device address is on loopback.
bool makeProgramFolder(const QDir& root)
{
    const QDir languages(ShippedLanguages);
    for (const QString& name : languages.entryList(QDir::Files)) {
        if (!copyFile(languages.filePath(name), root.filePath(QStringLiteral("LANGUAGE/") + name)))
            return false;
    }
    for (const char* name : {"ParGen.xml", "EnOcean.xml"}) {
        if (!copyFile(ImageFixtures + QStringLiteral("/plant/") + QLatin1String(name),
                      root.filePath(QStringLiteral("PROJECTS/Plant/") + QLatin1String(name))))
            return false;
    }
    return copyFile(ImageFixtures + QStringLiteral("/eep.xml"), root.filePath(QStringLiteral("CAT_EnOcean/eep.xml"))) &&
           writeFile(root.filePath(QStringLiteral("Tessel.xml")),
                     "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj>"
                     "<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>");
}

// Clicks button and, once the window it shows is the modal one on top, runs inside (which may open
// windows over it the same way), then closes the window unless inside did. Gives the object name of
// the window that opened; empty when none did within ten seconds.
QString openAndClose(QAbstractButton* button, const std::function<void(QDialog*)>& inside = {})
{
    QWidget* const under = QApplication::activeModalWidget();
    QString opened;
    QTimer poll;
    poll.setInterval(5);
    const QDeadlineTimer deadline(10000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        const bool fresh = shown && shown != under;
        if (!fresh && !deadline.hasExpired())
            return;
        poll.stop();
        if (!fresh)
            return;
        opened = shown->objectName();
        if (inside)
            inside(shown);
        if (shown->isVisible())
            shown->reject();
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return opened;
}

QAbstractButton* button(const QWidget* window, const char* name)
{
    auto* found = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no button %s", qPrintable(window->objectName()), name);
    return found;
}

// Step 3 and every window it opens: the device and variable dialogs over the first device, the
// variable map, Learn devices and Monitor.
QStringList openStepThreeWindows(QDialog* access)
{
    auto* devices = access->findChild<QListWidget*>(QStringLiteral("LB_ID_Devices_List"));
    if (!devices || devices->count() == 0)
        return {QStringLiteral("<no device listed>")};
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, Qt::NoModifier,
                      devices->visualItemRect(devices->item(0)).center());
    QStringList opened;
    for (const char* name :
         {"Btn_Modify_Device", "Btn_Add_Variable", "Btn_Variable_Map", "Btn_Learn_Devices", "Btn_Radio_Monitor"})
        opened.append(openAndClose(button(access, name)));
    return opened;
}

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

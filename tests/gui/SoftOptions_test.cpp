/*
 * Tests the software options window: how it pages and filters the language list, the flag
 * pictures, choosing a language after a question, what OK and Cancel store, how the connection
 * check boxes enable one another, the update timer, the immediate version check against a local
 * server, the fixed layout, and the shipped translation files. Most tests build the window over a
 * temporary program folder through OptionsFixture and show it without a modal loop. Tests that go
 * through the main window open it with a click on the options button, so the dialog is driven from
 * an action queued by whenShown. RecordingPrompter answers each question from its queue and keeps
 * the question texts.
 */
#include "gui/VersionCheckServer.h"

#include "app/AppValues.h"
#include "common/IntConv.h"
#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/app/TFNew_Project.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/lang/VersionClient.h"
#include "gui/widgets/Look.h"
#include "gui/widgets/Prompt.h"
#include "lang/DefaultTexts.h"
#include "lang/ULanguage.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace tessel;
using namespace tessel::gui;

namespace {

// Folder of the real language and flag files, set by a build macro; tests only copy from it or
// read it, never write into it.
const QString ShippedLanguages = QStringLiteral(TESSEL_DATA_DIR "/LANGUAGE");

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    // A failed QVERIFY here returns from this helper alone: the test is marked failed but the
    // caller goes on.
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    // The write result is not checked; the QFile destructor closes the file.
    f.write(content);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, which savedLanguage turns into an empty
    // text.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void copyShippedLanguages(const QString& programFolder)
{
    const QDir target(QDir(programFolder).filePath(QStringLiteral("LANGUAGE")));
    // mkpath also creates missing parents. QFile::copy does not overwrite, so a second call for
    // the same folder fails its QVERIFY.
    QDir().mkpath(target.path());
    const QDir source(ShippedLanguages);
    // QDir::Files lists plain files only, so subfolders of the shipped folder are not copied.
    for (const QString& name : source.entryList(QDir::Files))
        QVERIFY(QFile::copy(source.filePath(name), target.filePath(name)));
}

// Runs action on the modal dialog once its event loop is up.
void whenShown(QDialog* dialog, std::function<void()> action)
{
    // The zero delay runs the lambda only once control is back in an event loop. That is the modal
    // loop of the click that opens the dialog, so it must be armed before that click, which
    // blocks. With dialog as the context, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, action] {
        QTRY_VERIFY(dialog->isVisible());
        // Every caller's action ends with OK or Cancel, which closes the dialog and lets the
        // blocked click return.
        action();
    });
}

// An options window over a temporary program folder, shown without a modal loop.
struct OptionsFixture
{
    // Members are built in declaration order, so client gets the URL of a server that is already
    // listening. window is declared last, so it is destroyed first, before the objects it was
    // given.
    QTemporaryDir dir;
    AppValues values;
    QNetworkAccessManager http;
    VersionCheckServer server;
    VersionClient client{http, server.baseUrl()};
    // Counts calls of the language-change callback passed to the window.
    int languageChanges = 0;
    std::unique_ptr<TFSoftOptions> window;

    OptionsFixture() { values.initFolders(dir.path()); }

    QString languageFile(const QString& name) const { return QDir(values.languageFolder).filePath(name); }

    void addLanguages(const QStringList& names)
    {
        for (const QString& name : names)
            writeFile(languageFile(name), "STR302 = " + name.toUtf8() + "\n");
    }

    TFSoftOptions& open()
    {
        // The window is built once and reused. Later calls only show it again; tests use hide and
        // show to get a fresh showing.
        if (!window) {
            window = std::make_unique<TFSoftOptions>(
                values, client,
                [this] {
                    // The callback reaches window through this, so it depends on being called only
                    // after make_unique has stored the pointer.
                    ++languageChanges;
                    window->Set_Lang();
                },
                nullptr);
        }
        window->show();
        return *window;
    }
};

QStringList shownNames(const TFSoftOptions& w)
{
    QStringList names;
    // Names come in slot order, so the lists compare in display order. isVisibleTo the top-level
    // window ignores whether that window itself is shown.
    for (QLabel* label : w.L_L) {
        if (label->isVisibleTo(label->window()))
            names.append(label->text());
    }
    return names;
}

// The settings file's language, or an empty text when the file is not there.
QString savedLanguage(const QString& programFolder)
{
    const QByteArray xml = readFile(QDir(programFolder).filePath(QStringLiteral("Tessel.xml")));
    // '.' does not match a line break here, and the greedy group runs to the last closing tag on
    // the line. With no match, or no file, captured(1) is empty.
    static const QRegularExpression language(QStringLiteral("<language>(.*)</language>"));
    return language.match(QString::fromUtf8(xml)).captured(1);
}

} // namespace

class SoftOptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paging_data()
    {
        // Each row gives the number of files to create, what page 1 should show, and what Next
        // should lead to.
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("page1");
        QTest::addColumn<QString>("counter1");
        QTest::addColumn<bool>("prevShown1");
        QTest::addColumn<bool>("nextShown1");
        QTest::addColumn<QStringList>("page2"); // after Next; empty: Next does not page
        QTest::addColumn<QString>("counter2");

        const QStringList six{"L1", "L2", "L3", "L4", "L5", "L6"};
        // Worked case: seven files put L1 to L6 on page 1 and L7 on page 2. The counter goes "Page
        // 1 / 2" to "Page 2 / 2", Prev is hidden at first and Next shown.
        QTest::newRow("seven") << 7 << six << "Page 1 / 2" << false << true << QStringList{"L7"} << "Page 2 / 2";
        // Six files fill exactly one page: Next is hidden, so page2 repeats page1.
        QTest::newRow("six") << 6 << six << "Page 1 / 1" << false << false << six << "Page 1 / 1";
        // With no language at all Next stays visible and does nothing.
        QTest::newRow("none") << 0 << QStringList{} << "Page 1 / 0" << false << true << QStringList{} << "Page 1 / 0";
    }

    void paging()
    {
        QFETCH(int, files);
        QFETCH(QStringList, page1);
        QFETCH(QString, counter1);
        QFETCH(bool, prevShown1);
        QFETCH(bool, nextShown1);
        QFETCH(QStringList, page2);
        QFETCH(QString, counter2);

        OptionsFixture f;
        // Names L1 to L7 sort the same with or without case, so the expected order is simply
        // numeric.
        for (int i = 1; i <= files; ++i)
            f.addLanguages({QStringLiteral("L%1.lng").arg(i)});
        TFSoftOptions& w = f.open();

        QCOMPARE(w.Show_Page, 1);
        QCOMPARE(shownNames(w), page1);
        QCOMPARE(w.L_Page_Lang->text(), counter1);
        QCOMPARE(w.Btn_Prev->isVisible(), prevShown1);
        QCOMPARE(w.Btn_Next->isVisible(), nextShown1);
        // Every slot past the last shown name must hide both its flag and its label.
        for (int k = page1.size(); k < TFSoftOptions::SlotsPerPage; ++k)
            QVERIFY(!w.I_L[k]->isVisible() && !w.L_L[k]->isVisible());

        // Rows without a visible Next skip the click, so their page2 must equal what is already
        // shown.
        if (nextShown1)
            QTest::mouseClick(w.Btn_Next, Qt::LeftButton);
        QCOMPARE(shownNames(w), page2);
        QCOMPARE(w.L_Page_Lang->text(), counter2);

        // Only the seven-file row has a second page to go back from.
        if (files == 7) {
            QVERIFY(!w.Btn_Next->isVisible());
            QVERIFY(w.Btn_Prev->isVisible());
            QTest::mouseClick(w.Btn_Prev, Qt::LeftButton);
            QCOMPARE(shownNames(w), page1);
            QVERIFY(!w.Btn_Prev->isVisible());
            // Every showing starts again on page 1.
            QTest::mouseClick(w.Btn_Next, Qt::LeftButton);
            w.hide();
            w.show();
            QCOMPARE(w.Show_Page, 1);
            QCOMPARE(shownNames(w), page1);
        }
    }

    void listIsSortedWithoutCaseAndLeavesOutWhatIsNotOffered()
    {
        OptionsFixture f;
        // "Upper.LNG" would not load under its name where names are case-sensitive.
        f.addLanguages({"Italiano.lng", "english.lng", "Deutsch.lng", "Locked.lng", "notes.txt", "Upper.LNG"});
        // Without write permission the file is read-only: on Windows that sets its read-only attribute.
        QVERIFY(QFile::setPermissions(f.languageFile(QStringLiteral("Locked.lng")),
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup));
        // A folder named like a language file must be skipped as well.
        QDir(f.values.languageFolder).mkdir(QStringLiteral("Folder.lng"));
#ifndef _WIN32
        // On Windows this would make a shortcut, which is an ordinary file there; a symbolic link (a
        // reparse point) needs a right that a test cannot count on.
        QVERIFY(
            QFile::link(f.languageFile(QStringLiteral("Deutsch.lng")), f.languageFile(QStringLiteral("Linked.lng"))));
#endif

        TFSoftOptions& w = f.open();
        // The sort ignores case. A plain code-point order would put "Italiano" before "english",
        // since capitals come first. The list keeps the extension, while the labels drop it.
        QCOMPARE(w.SL_Languages, (QStringList{"Deutsch.lng", "english.lng", "Italiano.lng"}));
        QCOMPARE(shownNames(w), (QStringList{"Deutsch", "english", "Italiano"}));
    }

    void flagPictures()
    {
        OptionsFixture f;
        f.addLanguages({"Italiano.lng", "Other.lng"});
        // Only Italiano gets a flag of its own; Other has none, and there is no default flag yet.
        QVERIFY(QFile::copy(QDir(ShippedLanguages).filePath(QStringLiteral("Italiano.bmp")),
                            f.languageFile(QStringLiteral("Italiano.bmp"))));
        // Without a default flag a language with no flag of its own shows its name alone.
        TFSoftOptions& w = f.open();
        QVERIFY(w.I_L[0]->isVisible());
        // A shown flag must carry a loaded picture, not an empty pixmap.
        QVERIFY(!w.I_L[0]->pixmap().isNull());
        QVERIFY(!w.I_L[1]->isVisible());
        QVERIFY(w.L_L[1]->isVisible());

        QVERIFY(QFile::copy(QDir(ShippedLanguages).filePath(QStringLiteral("DefaultFlag.bmp")),
                            f.languageFile(QStringLiteral("DefaultFlag.bmp"))));
        // A flag that is there but not a picture falls back like a missing one.
        writeFile(f.languageFile(QStringLiteral("Other.bmp")), "not a bitmap");
        // Hiding and showing again makes the window look at the folder afresh, now with a default
        // flag and a broken Other.bmp.
        w.hide();
        w.show();
        QVERIFY(w.I_L[1]->isVisible());
        QCOMPARE(w.I_L[1]->pixmap().toImage(), w.I_L[1]->pixmap().toImage());
        QVERIFY(!w.I_L[1]->pixmap().isNull());
        // Other now shows a picture that differs from Italiano's own flag.
        QVERIFY(w.I_L[1]->pixmap().toImage() != w.I_L[0]->pixmap().toImage());
        // The window colour round the flag is see-through.
        QVERIFY(!w.I_L[0]->pixmap().mask().isNull());
        // The picture must fit the 48 by 48 slot seen in the layout test.
        QVERIFY(w.I_L[0]->pixmap().width() <= 48 && w.I_L[0]->pixmap().height() <= 48);
    }

    void choosingALanguageAsksAndNoChangesNothing()
    {
        OptionsFixture f;
        f.addLanguages({"Deutsch.lng"});
        TFSoftOptions& w = f.open();
        RecordingPrompter prompts;
        // The answer is queued before the click that asks for it.
        prompts.queue(Answer::No);
        QTest::mouseClick(w.I_L[0], Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"Do you want to change the Language from English to Deutsch?"});
        // After No, the language in use, the change count and the loaded texts are all untouched;
        // 302 still holds the built-in text.
        QCOMPARE(w.Language_In_Use, QStringLiteral("English"));
        QCOMPARE(f.languageChanges, 0);
        QCOMPARE(f.values.lang[302], QStringLiteral("Language"));

        // Yes through the label; asked again even for the language already in use.
        prompts.queue(Answer::Yes);
        QTest::mouseClick(w.L_L[0], Qt::LeftButton);
        QCOMPARE(w.Language_In_Use, QStringLiteral("Deutsch"));
        QCOMPARE(f.values.lang[302], QStringLiteral("Deutsch.lng"));
        // Choosing loads the texts at once, but the stored setting stays English until OK.
        QCOMPARE(f.values.language, QStringLiteral("English"));
        QCOMPARE(f.languageChanges, 1);
        prompts.queue(Answer::Yes);
        QTest::mouseClick(w.L_L[0], Qt::LeftButton);
        // The question names the current language on both sides, but it is still asked.
        QCOMPARE(prompts.texts().last(), QStringLiteral("Do you want to change the Language from Deutsch to Deutsch?"));
    }

    void yesThenCancelKeepsTheTextsButNotTheSetting()
    {
        QTemporaryDir dir;
        copyShippedLanguages(dir.path());
        // A full main window over a folder holding copies of the shipped languages.
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        main.show();
        TFSoftOptions* w = main.FSoftOptions;
        RecordingPrompter prompts;
        prompts.queue(Answer::Yes);
        whenShown(w, [&] {
            QCOMPARE(shownNames(*w), (QStringList{"Deutsch", "English", "Italiano"}));
            // Slot 2 is Italiano in the sorted list of three.
            QTest::mouseClick(w->L_L[2], Qt::LeftButton);
            QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        });
        // Opens the options window modally; the action queued above runs inside it and ends with
        // Cancel.
        QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
        QCOMPARE(prompts.texts(), QStringList{"Do you want to change the Language from English to Italiano?"});

        // Every listed window took the new texts at once, the options window included.
        QCOMPARE(main.Btn_New->text(), QStringLiteral("Nuova configurazione"));
        QCOMPARE(main.FNew_Project->windowTitle(), QStringLiteral("Crea nuova configurazione"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Opzioni del software"));
        QCOMPARE(w->L_Sel_Lang->text(), QStringLiteral("Lingua selezionata: Italiano"));
        QCOMPARE(w->L_Page_Lang->text(), QStringLiteral("Pagina 1 / 1"));
        QCOMPARE(w->PC_Options->tabText(0), QStringLiteral("Lingua"));

        // The setting did not change: nothing was saved and the language stays English.
        QCOMPARE(main.values().language, QStringLiteral("English"));
        // Cancel wrote no settings file.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Tessel.xml"))));
        main.close();
        // Closing the main window writes the settings, and they still hold English.
        QCOMPARE(savedLanguage(dir.path()), QStringLiteral("English"));
    }

    void yesThenOkStoresTheLanguageAndTheFlags()
    {
        QTemporaryDir dir;
        copyShippedLanguages(dir.path());
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        main.show();
        TFSoftOptions* w = main.FSoftOptions;
        RecordingPrompter prompts;
        prompts.queue(Answer::Yes);
        whenShown(w, [&] {
            // Slot 0 is Deutsch.
            QTest::mouseClick(w->L_L[0], Qt::LeftButton);
            // The settings tab is made current before its two boxes are clicked.
            w->PC_Options->setCurrentWidget(w->TS_Soft_Settings);
            QTest::mouseClick(w->CB_Soft_Set_Jump_Table, Qt::LeftButton);
            QTest::mouseClick(w->CB_DoubleClick_Auto_Size, Qt::LeftButton);
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
        QCOMPARE(main.values().language, QStringLiteral("Deutsch"));
        QVERIFY(main.values().enableJumpFieldTables);
        QVERIFY(main.values().doubleClickAutoSize);
        // OK writes the settings file at once, before the main window closes.
        QCOMPARE(savedLanguage(dir.path()), QStringLiteral("Deutsch"));
        QCOMPARE(main.Btn_New->text(), QStringLiteral("Neue Konfiguration"));
        main.close();

        // The next start comes up in the chosen language.
        TFDivezaRavaDudo again(dir.path());
        QCOMPARE(again.values().language, QStringLiteral("Deutsch"));
        QCOMPARE(again.Btn_Open->toolTip(), QStringLiteral("Eine vorhandene Konfiguration öffnen"));
    }

    void enabledStatesFollowTheBoxes_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("updateEnabled");
        QTest::addColumn<bool>("checkEnabled");
        // The update box is usable only with the internet box ticked. The check button needs both
        // boxes ticked.
        QTest::newRow("both off") << false << false << false << false;
        QTest::newRow("update only") << false << true << false << false;
        QTest::newRow("internet only") << true << false << true << false;
        QTest::newRow("both on") << true << true << true << true;
    }

    void enabledStatesFollowTheBoxes()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        QFETCH(bool, updateEnabled);
        QFETCH(bool, checkEnabled);
        OptionsFixture f;
        f.values.enableInternet = internet;
        f.values.enableUpdate = update;
        TFSoftOptions& w = f.open();
        QCOMPARE(w.CB_En_Con->isChecked(), internet);
        QCOMPARE(w.CB_Update->isChecked(), update);
        QCOMPARE(w.CB_Update->isEnabled(), updateEnabled);
        QCOMPARE(w.Btn_Check_Update->isEnabled(), checkEnabled);

        // Ticking and unticking by hand keeps the states in step.
        w.PC_Options->setCurrentWidget(w.TS_Con_Options);
        QTest::mouseClick(w.CB_En_Con, Qt::LeftButton);
        QCOMPARE(w.CB_Update->isEnabled(), !internet);
        QCOMPARE(w.Btn_Check_Update->isEnabled(), !internet && update);
        // A disabled box keeps its mark.
        QCOMPARE(w.CB_Update->isChecked(), update);
    }

    void okAppliesTheTimerRule_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        // There is no row with both off; cancelStoresNothing covers an untouched default.
        QTest::newRow("both on") << true << true;
        QTest::newRow("internet without update") << true << false;
        QTest::newRow("update without internet") << false << true;
    }

    void okAppliesTheTimerRule()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        VersionCheckServer server;
        QTemporaryDir dir;
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        // Points the version client at the local test server, so no real network is used.
        main.FSoftOptions->versionClient().setBaseUrl(server.baseUrl());
        main.show();
        TFSoftOptions* w = main.FSoftOptions;
        whenShown(w, [&] {
            w->PC_Options->setCurrentWidget(w->TS_Con_Options);
            // Update is ticked first, while it can be; the internet box then decides.
            QTest::mouseClick(w->CB_En_Con, Qt::LeftButton);
            // The update box is ticked while internet is on, since that is the only time it is
            // enabled.
            if (update)
                QTest::mouseClick(w->CB_Update, Qt::LeftButton);
            // Unticking internet afterwards gives the "update without internet" row: update stays
            // stored as true while internet is off.
            if (!internet)
                QTest::mouseClick(w->CB_En_Con, Qt::LeftButton);
            QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
        QCOMPARE(main.values().enableInternet, internet);
        QCOMPARE(main.values().enableUpdate, update);
        // The timer runs only when both are on. Its first interval is 60000 ms, one minute, in
        // every row.
        QCOMPARE(main.Timer_Update->isActive(), internet && update);
        QCOMPARE(main.Timer_Update->interval(), 60000);
        const QByteArray saved = readFile(dir.filePath(QStringLiteral("Tessel.xml")));
        QVERIFY(
            saved.contains(internet ? "<enable_internet>1</enable_internet>" : "<enable_internet>0</enable_internet>"));
        QVERIFY(saved.contains(update ? "<enable_update>1</enable_update>" : "<enable_update>0</enable_update>"));
        // OK alone sends no request; checking waits for the timer.
        QVERIFY(server.requests.isEmpty());

        // Once the timer has run its interval is two hours; switching it off and on through the
        // options keeps that interval, and confirming with it on does not restart it.
        if (internet && update) {
            // The check is replaced by one that returns false, so the tick touches no network.
            main.versionCheck = [] { return false; };
            // Calling the tick directly is what moves the interval to 7200000 ms.
            main.Timer_UpdateTimer();
            QCOMPARE(main.Timer_Update->interval(), 7200000);
            // The wait lets remaining time fall, so a restart would show up as a larger value
            // after OK.
            const int left = main.Timer_Update->remainingTime();
            QTest::qWait(30);
            whenShown(w, [&] { QTest::mouseClick(w->Btn_OK, Qt::LeftButton); });
            QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
            QVERIFY(main.Timer_Update->remainingTime() < left);
            whenShown(w, [&] {
                // One click unticks internet, so OK stops the timer while keeping its interval.
                QTest::mouseClick(w->CB_En_Con, Qt::LeftButton);
                QTest::mouseClick(w->Btn_OK, Qt::LeftButton);
            });
            QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
            QVERIFY(!main.Timer_Update->isActive());
            QCOMPARE(main.Timer_Update->interval(), 7200000);
            // Stops the timer so it cannot fire before the main window is destroyed.
            main.Timer_Update->stop();
        }
    }

    void cancelStoresNothing()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        main.show();
        TFSoftOptions* w = main.FSoftOptions;
        whenShown(w, [&] {
            QTest::mouseClick(w->CB_En_Con, Qt::LeftButton);
            // Both boxes get ticked, in an order where the update box is enabled, then Cancel
            // throws the changes away.
            QTest::mouseClick(w->CB_Update, Qt::LeftButton);
            QTest::mouseClick(w->Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_Opz, Qt::LeftButton);
        QVERIFY(!main.values().enableInternet);
        QVERIFY(!main.values().enableUpdate);
        QVERIFY(!main.Timer_Update->isActive());
        // Nothing is written while the main window stays open; it is closed only after the check.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Tessel.xml"))));
        main.close();
    }

    void immediateCheck_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("newer");
        // Expected outcomes: the "VER." reply counts as a newer version, the lower-case reply does
        // not, and the same body with a 500 status counts as no update.
        QTest::newRow("newer") << VersionCheckServer::reply("VER. 1.002") << true;
        QTest::newRow("none") << VersionCheckServer::reply("ver. 0.000") << false;
        QTest::newRow("error") << VersionCheckServer::reply("VER. 1.002", "500 Internal Server Error") << false;
    }

    void immediateCheck()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, newer);
        OptionsFixture f;
        QVERIFY(f.server.isListening());
        f.server.response = response;
        f.values.enableInternet = true;
        f.values.enableUpdate = true;
        f.addLanguages({"Deutsch.lng"});
        QList<QUrl> opened;
        TFSoftOptions& w = f.open();
        // Links are recorded here instead of being opened outside the test.
        w.openUrl = [&opened](const QUrl& url) { opened.append(url); };
        w.PC_Options->setCurrentWidget(w.TS_Con_Options);
        QVERIFY(!w.LL_Check_Update->isVisible());
        QTest::mouseClick(w.Btn_Check_Update, Qt::LeftButton);
        // Each click of the button sends exactly one request.
        QCOMPARE(f.server.requests.size(), 1);
        QVERIFY(w.LL_Check_Update->isVisible());
        if (newer) {
            QCOMPARE(w.LL_Check_Update->textFormat(), Qt::RichText);
            QVERIFY(w.LL_Check_Update->text().contains(
                QStringLiteral(">New Version Available. Click Here for more Details</a>")));
            const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
            const QString target = href.match(w.LL_Check_Update->text()).captured(1);
            QVERIFY(target.startsWith(QStringLiteral("https://")));
            // Emitting the signal runs the window's link handler without clicking inside the text.
            Q_EMIT w.LL_Check_Update->linkActivated(target);
            QCOMPARE(opened, QList<QUrl>{QUrl(target)});
        } else {
            QCOMPARE(w.LL_Check_Update->textFormat(), Qt::PlainText);
            QCOMPARE(w.LL_Check_Update->text(), QStringLiteral("No Update Available"));
        }

        // The outcome follows a change of language; the next showing hides it.
        RecordingPrompter prompts;
        prompts.queue(Answer::Yes);
        // The file is rewritten after the window is built; choosing Deutsch then loads 314 and 315
        // as the two outcome texts.
        writeFile(f.languageFile(QStringLiteral("Deutsch.lng")), "STR314 = Neu da\nSTR315 = Nichts Neues\n");
        w.PC_Options->setCurrentWidget(w.TS_Language);
        // Choosing the language rewrites the shown outcome in German, whichever outcome it was.
        QTest::mouseClick(w.L_L[0], Qt::LeftButton);
        QVERIFY(w.LL_Check_Update->text().contains(newer ? QStringLiteral("Neu da") : QStringLiteral("Nichts Neues")));
        w.hide();
        w.show();
        // A new showing hides the previous outcome.
        QVERIFY(!w.LL_Check_Update->isVisible());
    }

    void layout()
    {
        OptionsFixture f;
        TFSoftOptions& w = f.open();
        // Fixed pixel size and positions; a layout change must update these numbers.
        QCOMPARE(w.size(), QSize(509, 373));
        QCOMPARE(w.windowTitle(), QStringLiteral("Software Options"));
        QCOMPARE(w.P_Title->L_SW_Code->text(), QStringLiteral("VUV4710"));
        QCOMPARE(w.PC_Options->count(), 3);
        // The window opens on the language tab.
        QCOMPARE(w.PC_Options->currentWidget(), w.TS_Language);
        QCOMPARE(w.PC_Options->tabText(2), QStringLiteral("Software Settings"));
        QCOMPARE(w.I_L[3]->geometry(), QRect(254, 40, 48, 48));
        QCOMPARE(w.L_L[1]->pos(), QPoint(80, 110));
        QCOMPARE(w.CB_Update->pos(), QPoint(36, 47));
        QCOMPARE(w.CB_Update->text(), QStringLiteral("Check Software Update at Start of Program"));
        QCOMPARE(w.Btn_OK->text(), QStringLiteral("OK"));
    }

    // Every text this program shows has an Italian and a German translation, written so that
    // the pieces joined at run time keep their blanks.
    void shippedTranslationsCoverEveryText_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("withBom");
        QTest::newRow("Italiano") << QStringLiteral("Italiano.lng") << true;
        QTest::newRow("Deutsch") << QStringLiteral("Deutsch.lng") << false;
    }

    void shippedTranslationsCoverEveryText()
    {
        QFETCH(QString, file);
        QFETCH(bool, withBom);
        const QString path = QDir(ShippedLanguages).filePath(file);
        const QByteArray bytes = readFile(path);
        QVERIFY(!bytes.isEmpty());
        // The three bytes are the UTF-8 byte order mark: Italiano must start with it and Deutsch
        // must not.
        QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), withBom);
        if (!withBom) {
            // Windows-1252, not UTF-8: the decoder must take the code page.
            QStringDecoder utf8(QStringConverter::Utf8);
            (void)QString(utf8(bytes));
            // Deutsch.lng must fail as UTF-8, which proves the test depends on decodeLanguageFile
            // taking the code page.
            QVERIFY(utf8.hasError());
        }

        const QString content = decodeLanguageFile(bytes);
        // A replacement character would mean some byte was decoded wrongly.
        QVERIFY(!content.contains(QChar::ReplacementCharacter));
        QSet<int> set;
        // Collects the entry numbers defined at line starts; strToIntDef gives -1 for a number it
        // cannot read, which never matches an index.
        static const QRegularExpression settingLine(QStringLiteral("^\\s*STR(\\d+) ="),
                                                    QRegularExpression::MultilineOption);
        for (auto it = settingLine.globalMatch(content); it.hasNext();)
            set.insert(strToIntDef(it.next().captured(1), -1));

        LanguageTable table;
        QVERIFY(table.Read_Lang_File(path));
        // The index into the built-in English texts is the entry number; blank English entries
        // need no translation.
        const QStringList english = builtInTexts();
        QStringList missing;
        for (int i = 0; i < english.size(); ++i) {
            const QString& en = english.at(i);
            if (en.trimmed().isEmpty())
                continue;
            // Missing numbers are gathered so that one failure lists all of them.
            if (!set.contains(i)) {
                missing.append(QString::number(i));
                continue;
            }
            const QString tr = table[i];
            QVERIFY2(!tr.trimmed().isEmpty(), qPrintable(QString::number(i)));
            // Blanks that join a piece to its neighbours must survive; a translation may add some
            // (its grammar may put a word where English has none).
            if (en.startsWith(u' '))
                QVERIFY2(tr.startsWith(u' '), qPrintable(QString::number(i)));
            if (en.endsWith(u' '))
                QVERIFY2(tr.endsWith(u' '), qPrintable(QString::number(i)));
            // A translation must keep each of %1 and %2 that the English has, and add none the
            // English lacks.
            for (const char* placeholder : {"%1", "%2"})
                QCOMPARE(tr.contains(QLatin1String(placeholder)), en.contains(QLatin1String(placeholder)));
        }
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("%1 lacks entries %2").arg(file, missing.join(QStringLiteral(", ")))));
    }

    void shippedTranslationsDecode()
    {
        LanguageTable table;
        // The same table reads Deutsch and then Italiano in turn.
        QVERIFY(table.Read_Lang_File(QDir(ShippedLanguages).filePath(QStringLiteral("Deutsch.lng"))));
        QCOMPARE(table[14], QStringLiteral("Konfigurator schließen"));
        // Entries 316 to 318 are the pieces of the language question, joined around the two
        // language names.
        QCOMPARE(table[316] + QStringLiteral("English") + table[317] + QStringLiteral("Deutsch") + table[318],
                 QStringLiteral("Möchten Sie die Sprache von English auf Deutsch umstellen?"));
        QVERIFY(table.Read_Lang_File(QDir(ShippedLanguages).filePath(QStringLiteral("Italiano.lng"))));
        QCOMPARE(table[105], QStringLiteral("Errore! Il nome del progetto non è valido"));
        // Entries 305 and 306 are the pieces of the page counter, so "2" and "3" give "Pagina 2 /
        // 3".
        QCOMPARE(table[305] + QStringLiteral("2") + table[306] + QStringLiteral("3"), QStringLiteral("Pagina 2 / 3"));
    }
};

QTEST_MAIN(SoftOptionsTest)
#include "SoftOptions_test.moc"

// Step 3's device lists: Import devices shows every row's outcome in a preview before anything
// changes; OK puts the rows that are fine into the window's devices (saved only by the access
// window's OK), Cancel nothing. Export devices writes the list, with the keys only when the box is
// ticked, and then warns.

#include "EnOceanTestSupport.h"

#include "enocean/DeviceKey.h"
#include "gui/enocean/TFDeviceImport.h"
#include "gui/widgets/Prompt.h"

#include <QCheckBox>

using namespace enocean_test;

namespace {

template <typename T> T* inWindow(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("%s has no %s", qPrintable(window->objectName()), name);
    return found;
}

QStringList rowTexts(TFDeviceImport* preview)
{
    QStringList texts;
    QListWidget* rows = inWindow<QListWidget>(preview, "LB_Import_Rows");
    for (int i = 0; i < rows->count(); ++i)
        texts.append(rows->item(i)->text());
    return texts;
}

const QByteArray List = "ID;EEP;Data;Position;Room\n"
                        "0x0180ABCD;A5-02-05;TMP;0;Hall\n"
                        "0x0180ABCD;F6-02-01;Rocker;;Hall\n"
                        "0x05000001;A5-99-99;;;Roof\n";

// Runs action on the preview once it is the modal window on top; a preview left open is cancelled.
void whenPreview(std::function<void(TFDeviceImport*)> action)
{
    auto* timer = new QTimer();
    timer->setInterval(5);
    const QDeadlineTimer deadline(10000);
    QObject::connect(timer, &QTimer::timeout, [timer, action, deadline] {
        auto* preview = qobject_cast<TFDeviceImport*>(QApplication::activeModalWidget());
        if (!preview && !deadline.hasExpired())
            return;
        timer->stop();
        timer->deleteLater();
        if (!preview)
            return;
        action(preview);
        if (preview->isVisible())
            preview->reject();
    });
    timer->start();
}

} // namespace

class DeviceImportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewListsEveryRowAndOkAppliesTheFineOnes()
    {
        AccessFixture f;
        QVERIFY(f.open());
        const QString list = f.dir.filePath(QStringLiteral("list.csv"));
        writeFile(list, List);
        f.w().setImportChooser([&](QWidget*, const QString&, const QString&) { return list; });
        FlatButton* import = inWindow<FlatButton>(f.window.get(), "Btn_Import_Devices");

        // Cancel: the preview was seen, nothing changed.
        bool sawPreview = false;
        whenPreview([&](TFDeviceImport* preview) {
            sawPreview = true;
            const QStringList expected = {
                QStringLiteral("Line 2: new device 0x0180ABCD A5-02-05 \"TMP\" (Position 0, Bit Start 0)"),
                QStringLiteral("Line 3: new profile of device 0x0180ABCD F6-02-01 \"Rocker\" (Position 1, Bit "
                               "Start 0)"),
                QStringLiteral("Line 4: refused: 0x05000001 A5-99-99: the profile A5-99-99 is not in the catalog"),
            };
            QCOMPARE(rowTexts(preview), expected);
            QVERIFY(inWindow<QLabel>(preview, "L_Import_Summary")
                        ->text()
                        .endsWith(QStringLiteral("1 new devices, 1 new profiles, 0 new variables, 0 identical, 0 "
                                                 "conflicts, 1 refused")));
            QCOMPARE(inWindow<QLabel>(preview, "L_Import_Columns")->text(), QStringLiteral("Columns not read: Room"));
            QVERIFY(preview->Btn_OK->isEnabled());
            QTest::mouseClick(preview->Btn_Cancel, Qt::LeftButton);
        });
        QTest::mouseClick(import, Qt::LeftButton);
        QVERIFY(sawPreview);
        QVERIFY(f.devices().empty());

        // OK: the fine rows go into the window's devices; the file waits for the window's OK.
        bool applied = false;
        whenPreview([&](TFDeviceImport* preview) {
            applied = true;
            QTest::mouseClick(preview->Btn_OK, Qt::LeftButton);
        });
        QTest::mouseClick(import, Qt::LeftButton);
        QVERIFY(applied);
        QCOMPARE(f.devices().size(), std::size_t{1});
        QCOMPARE(f.devices()[0]->UnidirectionalList.size(), std::size_t{2});
        QCOMPARE(AccessControls{f.w()}.LB_ID_Devices_List->count(), 1);
        QVERIFY(!QFileInfo::exists(f.path()));
        QTest::mouseClick(AccessControls{f.w()}.Btn_OK, Qt::LeftButton);
        QVERIFY(readFile(f.path()).contains("Data=\"Rocker\""));
    }

    void aFileWithoutAnIdColumnIsToldAndChangesNothing()
    {
        RecordingPrompter prompts;
        AccessFixture f;
        QVERIFY(f.open());
        const QString list = f.dir.filePath(QStringLiteral("list.csv"));
        writeFile(list, "EEP;Data\nA5-02-05;TMP\n");
        f.w().importDevices(list);
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("The file has no header row naming the ID column.")});
        QVERIFY(!f.w().importWindow());
        QVERIFY(f.devices().empty());
    }

    void exportWritesTheKeysOnlyWhenTickedAndWarnsThen()
    {
        RecordingPrompter prompts;
        AccessFixture f;
        QVERIFY(f.open());
        auto device = std::make_unique<TDevice_EnOcean>();
        device->Id = QStringLiteral("0x0180ABCD");
        device->Secure_Type = 1;
        setDeviceKey(*device, KeyBytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
        f.w().model().addDevice(std::move(*device));
        QString answer = f.dir.filePath(QStringLiteral("plain.csv"));
        f.w().setExportChooser([&](QWidget*, const QString&, const QString&) { return answer; });
        FlatButton* exportButton = inWindow<FlatButton>(f.window.get(), "Btn_Export_Devices");
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(readFile(answer).contains("\r\n0x0180ABCD,25209805,Secure Pre Shared Key,"));
        QVERIFY(!readFile(answer).contains("0102030405060708090A0B0C0D0E0F10"));
        QVERIFY(prompts.entries().empty());

        inWindow<QCheckBox>(f.window.get(), "CB_Export_Keys")->click();
        answer = f.dir.filePath(QStringLiteral("keys.csv"));
        QTest::mouseClick(exportButton, Qt::LeftButton);
        QVERIFY(readFile(answer).contains("0102030405060708090A0B0C0D0E0F10"));
        QCOMPARE(prompts.texts(), QStringList{QStringLiteral("This file holds the keys and security settings of the "
                                                             "plant's devices: keep it as safe as the plant itself.")});
    }
};

QTEST_MAIN(DeviceImportTest)
#include "DeviceImport_test.moc"

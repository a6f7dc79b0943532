#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/lang/TFAbout.h"
#include "gui/widgets/Look.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tessel::gui;

class AboutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheProgramAndOpensTheMakersPage()
    {
        TFAbout w(nullptr);
        QList<QUrl> opened;
        w.openUrl = [&opened](const QUrl& url) { opened.append(url); };
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QCOMPARE(w.windowTitle(), QStringLiteral("About..."));
        QCOMPARE(w.size(), QSize(425, 148));
        QCOMPARE(w.Label1->text(), QStringLiteral("Software Tessel "));
        QVERIFY(w.Label1->font().bold());
        QCOMPARE(w.Label2->text(), QStringLiteral("EnOcean / Modbus TCP Slave - Converter"));
        QCOMPARE(w.Label6->text(), QStringLiteral("Software Code : "));
        QCOMPARE(w.Label9->text(), QStringLiteral("VUV4710"));
        QCOMPARE(w.Label3->text(), QStringLiteral("Version :"));
        QCOMPARE(w.Label10->text(), QStringLiteral("1.000"));
        QCOMPARE(w.Label8->text(), QStringLiteral("Document Code :"));
        QCOMPARE(w.Label12->text(), QStringLiteral("ZUV4710"));
        QCOMPARE(w.Label10->pos(), QPoint(240, 77));
        QCOMPARE(w.Image2->geometry(), QRect(32, 24, 81, 81));
        // The logo is built into the program, not looked up beside it.
        QVERIFY(!w.Image2->pixmap().isNull());
        QVERIFY(w.Label4->font().underline());

        QTest::mouseClick(w.Image2, Qt::LeftButton);
        QTest::mouseClick(w.Label4, Qt::LeftButton);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0), opened.at(1));
        QVERIFY(opened.at(0).scheme().startsWith(QStringLiteral("http")));
        QVERIFY(w.isVisible());

        QTest::mouseClick(w.LbButton1, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void infoButtonOpensIt()
    {
        QTemporaryDir dir;
        TFDivezaRavaDudo main(dir.path());
        main.createWindows();
        main.show();
        QVERIFY(main.FAbout);
        bool seen = false;
        QTimer::singleShot(0, main.FAbout, [&] {
            QTRY_VERIFY(main.FAbout->isVisible());
            seen = main.FAbout->Label9->text() == QStringLiteral("VUV4710");
            QTest::mouseClick(main.FAbout->LbButton1, Qt::LeftButton);
        });
        QTest::mouseClick(main.Btn_Info, Qt::LeftButton);
        QVERIFY(seen);
        // The information window needs no configuration and changes no setting.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Tessel.xml"))));
        main.close();
    }
};

QTEST_MAIN(AboutTest)
#include "About_test.moc"

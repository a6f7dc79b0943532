#include "gui/VersionCheckServer.h"

#include "gui/app/TFDivezaRavaDudo.h"
#include "gui/lang/TFSoftOptions.h"
#include "gui/lang/VersionClient.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace tessel::gui;

namespace {

// An address on loopback where nothing listens: a port the system just handed out and took back.
QUrl deadLoopbackUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

QByteArray padded(const QByteArray& text, qsizetype size)
{
    return text + QByteArray(size - text.size(), ' ');
}

} // namespace

class VersionCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachReply_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("newer");
        using S = VersionCheckServer;
        QTest::newRow("newer") << S::reply("VER. 1.002") << true;
        QTest::newRow("newer, with line breaks") << S::reply("\r\nVER. 1.001\r\n") << true;
        QTest::newRow("same version") << S::reply("VER. 1.000") << false;
        QTest::newRow("older") << S::reply("VER. 0.999") << false;
        QTest::newRow("none, small letters") << S::reply("ver. 0.000") << false;
        QTest::newRow("no blank") << S::reply("VER.1.001") << false;
        QTest::newRow("empty") << S::reply("") << false;
        QTest::newRow("error status") << S::reply("VER. 1.002", "500 Internal Server Error") << false;
        QTest::newRow("not found") << S::reply("VER. 1.002", "404 Not Found") << false;
        QTest::newRow("redirect") << S::reply("VER. 1.002", "302 Found", "Location: /elsewhere\r\n") << false;
        // A reply of exactly the limit is read; one byte more is refused as a whole, even
        // though its trimmed text would name a newer version.
        QTest::newRow("at the size limit") << S::reply(padded("VER. 1.002", VersionClient::MaxReplyBytes)) << true;
        QTest::newRow("huge") << S::reply(padded("VER. 1.002", 4 * VersionClient::MaxReplyBytes)) << false;
        QTest::newRow("one byte too many") << S::reply(padded("VER. 1.002", VersionClient::MaxReplyBytes + 1)) << false;
    }

    void eachReply()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, newer);
        VersionCheckServer server;
        QVERIFY(server.isListening());
        server.response = response;
        QNetworkAccessManager http;
        VersionClient client(http, server.baseUrl());
        QCOMPARE(client.Check_Version(), newer);
        // A redirect is not followed: the service is asked once.
        QCOMPARE(server.requests.size(), 1);
    }

    void replyThatIsNotHttp()
    {
        VersionCheckServer server;
        QVERIFY(server.isListening());
        server.response = "not http at all\r\n\r\n";
        QNetworkAccessManager http;
        VersionClient client(http, server.baseUrl());
        QVERIFY(!client.Check_Version());
    }

    void requestNamesThisProgramAndCarriesNoCookies()
    {
        VersionCheckServer server;
        QVERIFY(server.isListening());
        server.response = VersionCheckServer::reply("VER. 1.002", "200 OK", "Set-Cookie: session=abc; Path=/\r\n");
        QNetworkAccessManager http;
        // A cookie the client would send if it used the jar.
        QNetworkCookie stored("old", "1");
        stored.setDomain(QStringLiteral("127.0.0.1"));
        stored.setPath(QStringLiteral("/"));
        http.cookieJar()->insertCookie(stored);

        VersionClient client(http, server.baseUrl());
        QVERIFY(client.Check_Version());
        QCOMPARE(server.requests.size(), 1);
        const QByteArray head = server.requests.first();
        QVERIFY2(head.startsWith("GET /home/download/GetversionSW.asp?nomesw=VUV4710 HTTP/1."), head.constData());
        QVERIFY2(!head.toLower().contains("\r\ncookie:"), head.constData());
        // Nor is the service's cookie kept.
        const auto cookies = http.cookieJar()->cookiesForUrl(server.baseUrl());
        for (const QNetworkCookie& c : cookies)
            QVERIFY(c.name() != "session");
    }

    void slowReplyGivesUpAtTheTimeLimit()
    {
        VersionCheckServer server;
        QVERIFY(server.isListening());
        server.silent = true;
        QNetworkAccessManager http;
        VersionClient client(http, server.baseUrl());
        QCOMPARE(client.timeoutMs(), 10000);
        client.setTimeoutMs(300);

        // Other events go on while the check waits: a timer fires in between.
        bool ticked = false;
        QTimer::singleShot(50, this, [&ticked] { ticked = true; });
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!client.Check_Version());
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(ticked);
        QCOMPARE(server.requests.size(), 1);
    }

    void noServerMeansNoNewerVersion()
    {
        QNetworkAccessManager http;
        VersionClient client(http, deadLoopbackUrl());
        client.setTimeoutMs(3000);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!client.Check_Version());
        QVERIFY(clock.elapsed() < 3000);
    }

    void mainWindowTimerUsesTheRealCheck()
    {
        VersionCheckServer server;
        QVERIFY(server.isListening());
        server.response = VersionCheckServer::reply("VER. 1.002");
        QTemporaryDir dir;
        TFDivezaRavaDudo w(dir.path());
        w.createWindows();
        QVERIFY(w.HTTP1);
        w.FSoftOptions->versionClient().setBaseUrl(server.baseUrl());
        w.show();

        QCOMPARE(w.Timer_Update->interval(), 60000);
        w.Timer_UpdateTimer();
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(w.LL_Update->isVisible());
        QVERIFY(w.LL_Update->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
        QCOMPARE(w.Timer_Update->interval(), 7200000);
        QVERIFY(w.Timer_Update->isActive());

        // A failing service hides the link again and the next check still comes two hours later.
        server.response = VersionCheckServer::reply("", "503 Service Unavailable");
        w.Timer_UpdateTimer();
        QCOMPARE(server.requests.size(), 2);
        QVERIFY(!w.LL_Update->isVisible());
        QCOMPARE(w.Timer_Update->interval(), 7200000);
        QVERIFY(w.Timer_Update->isActive());
        w.Timer_Update->stop();
    }
};

QTEST_MAIN(VersionCheckTest)
#include "VersionCheck_test.moc"

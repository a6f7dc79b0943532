#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace tessel::gui {

// Asks the maker's version service whether a newer version of this program exists. The HTTP
// client is handed in (the main window owns it), so tests aim it at a loopback server.
class VersionClient : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultTimeoutMs = 10000;
    static constexpr qint64 MaxReplyBytes = 64 * 1024;

    VersionClient(QNetworkAccessManager& http, const QUrl& baseUrl, QObject* parent = nullptr);

    const QUrl& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(const QUrl& url) { m_baseUrl = url; }
    int timeoutMs() const { return m_timeoutMs; }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // One GET of the service. Blocks the caller until the reply is in, the time limit is over or
    // the request failed, while windows keep repainting (user input waits). Every failure (no
    // connection, an error or redirect status, time-out, a reply above MaxReplyBytes) gives an
    // empty text.
    QString fetchReply();

    // True only when the service names a version newer than this program's.
    bool Check_Version();

private:
    QNetworkAccessManager& m_http;
    QUrl m_baseUrl;
    int m_timeoutMs = DefaultTimeoutMs;
    bool m_busy = false;
};

} // namespace tessel::gui

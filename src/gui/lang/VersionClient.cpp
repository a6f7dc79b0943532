#include "gui/lang/VersionClient.h"

#include "lang/UVersion.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace tessel::gui {

namespace {

struct ReplyDeleter
{
    void operator()(QNetworkReply* reply) const { delete reply; }
};

} // namespace

VersionClient::VersionClient(QNetworkAccessManager& http, const QUrl& baseUrl, QObject* parent)
    : QObject(parent), m_http(http), m_baseUrl(baseUrl)
{
}

QString VersionClient::fetchReply()
{
    // The timer's check can fire while the options window's check waits in its event loop; a
    // second request inside the first would only stack event loops.
    if (m_busy)
        return {};
    m_busy = true;
    const auto clearBusy = qScopeGuard([this] { m_busy = false; });

    QNetworkRequest request(versionRequestUrl(m_baseUrl));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A redirect could lead anywhere; the service answers directly or not at all.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Accept", "text/html, application/xhtml+xml, application/xml, text/xml, */*");
    request.setRawHeader("Connection", "close");

    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_http.get(request));
    QByteArray body;
    bool failed = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);

    // abort() emits finished at once, which ends the loop.
    const auto giveUp = [&] {
        failed = true;
        reply->abort();
        loop.quit();
    };
    connect(&deadline, &QTimer::timeout, &loop, giveUp);
    connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        if (failed)
            return;
        body += reply->read(MaxReplyBytes + 1 - body.size());
        if (body.size() > MaxReplyBytes)
            giveUp();
    });
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (!reply->isFinished()) {
        deadline.start(m_timeoutMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    deadline.stop();
    if (failed || reply->error() != QNetworkReply::NoError)
        return {};
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return {};
    body += reply->read(MaxReplyBytes + 1 - body.size());
    if (body.size() > MaxReplyBytes)
        return {};
    return QString::fromUtf8(body);
}

bool VersionClient::Check_Version()
{
    return isNewerVersion(fetchReply());
}

} // namespace tessel::gui

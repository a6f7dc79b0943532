#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

// A minimal HTTP server on 127.0.0.1 for the version check's tests: it records each request's
// head and answers every request with the same canned response, or holds the connection open
// without a word when silent is set.
class VersionCheckServer : public QObject
{
public:
    VersionCheckServer()
    {
        m_ok = m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, &VersionCheckServer::accept);
    }

    bool isListening() const { return m_ok; }
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

    // The whole response, status line included.
    QByteArray response;
    bool silent = false;
    QList<QByteArray> requests;

    static QByteArray reply(const QByteArray& body, const QByteArray& status = "200 OK",
                            const QByteArray& extraHeaders = {})
    {
        return "HTTP/1.0 " + status +
               "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n" +
               extraHeaders + "\r\n" + body;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                QByteArray& pending = m_pending[socket];
                pending += socket->readAll();
                const qsizetype end = pending.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                requests.append(pending.left(end));
                pending.clear();
                if (silent)
                    return;
                socket->write(response);
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer m_server;
    bool m_ok = false;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

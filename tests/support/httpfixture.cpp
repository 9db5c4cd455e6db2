/*
 * Serves canned answers on a loopback port. Each accepted socket buffers its bytes until a full
 * request header arrives. serve() then records the path, picks its answer and writes the status
 * line, headers and body before closing. Buffers stay in m_pending until their socket disconnects,
 * and the destructor deletes sockets still open after cutting their signals to this object.
 */
#include "httpfixture.h"

#include <QTcpSocket>

namespace k64::test {

HttpFixture::HttpFixture()
{
    // Port 0 lets the system choose a free port, which base() reads back through serverPort().
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_server.nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                m_pending.remove(s);
                s->deleteLater();
            });
        }
    });
}

HttpFixture::~HttpFixture()
{
    // Open connections go first, while the table they report to still exists.
    for (QTcpSocket *s : m_server.findChildren<QTcpSocket *>()) {
        s->disconnect(this);
        delete s;
    }
}

QString HttpFixture::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

QUrl HttpFixture::url(const QString &path) const { return QUrl(base() + path); }

void HttpFixture::serve(QTcpSocket *s)
{
    QByteArray &buf = m_pending[s];
    buf += s->readAll();
    // Nothing is answered until the blank line ending the header has arrived, and any request body
    // is dropped with the buffer.
    const int end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QByteArray line = buf.left(buf.indexOf("\r\n"));
    buf.clear();
    const QByteArray path = line.split(' ').value(1);
    requests << QString::fromUtf8(path);
    const HttpAnswer a = m_answers.value(path, HttpAnswer{404, "no such page", true, {}, -1});

    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + (a.status < 400 ? " OK" : " Not Found") +
                      "\r\nConnection: close\r\nContent-Type: application/octet-stream\r\n";
    if (!a.location.isEmpty())
        head += "Location: " + a.location + "\r\n";
    if (a.withLength)
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    head += "\r\n";
    s->write(head);
    // A dropAfter of 3 on a 10-byte body sends 3 bytes and closes, so the body ends short of its
    // Content-Length.
    s->write(a.dropAfter >= 0 ? a.body.left(int(a.dropAfter)) : a.body);
    s->disconnectFromHost();
}

} // namespace k64::test

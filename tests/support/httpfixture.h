#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for download tests: each path has a
// canned answer, and every request is recorded. It runs on the test's own
// event loop, which the download's nested loop keeps turning.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

namespace k64::test {

struct HttpAnswer {
    int status = 200;
    QByteArray body;
    bool withLength = true;      // send Content-Length
    QByteArray location;         // a Location header (redirects)
    qint64 dropAfter = -1;       // close the connection after this many body bytes
};

class HttpFixture : public QObject {
    Q_OBJECT
public:
    HttpFixture();
    ~HttpFixture() override;
    // http://127.0.0.1:<port><path>
    QUrl url(const QString &path) const;
    QString base() const;
    void answer(const QString &path, const HttpAnswer &a) { m_answers.insert(path.toUtf8(), a); }
    // Paths asked for, in order.
    QStringList requests;

private:
    void serve(QTcpSocket *s);
    QTcpServer m_server;
    QHash<QByteArray, HttpAnswer> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace k64::test

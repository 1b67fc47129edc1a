// A web server for the version check's tests: it listens on the loopback address only, records
// the request targets and answers each request with the body it was given, or not at all.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

class HttpStub {
public:
    HttpStub() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
    }

    // The update address of this server.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/913/").arg(server_.serverPort()); }

    // Answers with `body` and `status`; `silent` keeps every connection open without an answer.
    void answer(QByteArray body, int status = 200) {
        body_ = std::move(body);
        status_ = status;
        silent_ = false;
    }
    void silent() { silent_ = true; }

    const QStringList& targets() const { return targets_; }

private:
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                if (!request->contains("\r\n\r\n")) return;
                targets_ << QString::fromLatin1(request->split(' ').value(1));
                if (!silent_) respond(socket);
            });
        }
    }

    void respond(QTcpSocket* socket) {
        socket->write("HTTP/1.1 " + QByteArray::number(status_) + " Answer\r\n" +
                      "Content-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                      QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QByteArray body_;
    int status_ = 200;
    bool silent_ = false;
    QStringList targets_;
};

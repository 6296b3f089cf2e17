#pragma once

#include "link/Transport.h"

#include <QList>

namespace qr::test {

// In-memory transport that records what it is given and fails on demand.
class FakeTransport : public Transport {
    Q_OBJECT
public:
    explicit FakeTransport(Kind kind, QObject* parent = nullptr) : Transport(parent), kind_(kind) {}

    Kind kind() const override { return kind_; }
    bool isOpen() const override { return open_; }
    bool open() override {
        ++opens;
        if (failOpen)
            return false;
        open_ = true;
        return true;
    }
    void close() override { open_ = false; }
    bool write(const QByteArray& bytes) override {
        if (failWrite || (kind_ == Kind::Serial && !open_))
            return false;
        written.append(bytes);
        return true;
    }

    // Delivers bytes as if the unit had sent them.
    void receive(const QByteArray& bytes) { emit bytesReceived(bytes); }
    void setOpen(bool open) { open_ = open; }
    // The device goes away (hung up, unplugged), as a real port reports it.
    void dropConnection() {
        open_ = false;
        emit closed();
    }
    // The open device fails: the error, then the port closed.
    void injectError(const QString& what = QStringLiteral("Input/output error")) {
        emit errorOccurred(what);
        open_ = false;
        emit closed();
    }

    bool failOpen = false;
    bool failWrite = false;
    int opens = 0;
    QList<QByteArray> written;

private:
    Kind kind_;
    bool open_ = false;
};

} // namespace qr::test

#pragma once

#include "core/protocol/Packet.h"
#include "link/Transport.h"

#include <QList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        checkFraming(bytes);
        written.append(bytes);
        return true;
    }

    // A write of a packet's length is a command packet: it must begin with
    // the header and end with the sum of its payload. Anything else fails
    // the test that made it, naming the bytes.
    static void checkFraming(const QByteArray& bytes) {
        if (bytes.size() != static_cast<qsizetype>(kPacketSize))
            return;
        const auto at = [&bytes](int i) { return static_cast<std::uint8_t>(bytes.at(i)); };
        const std::string shown = bytes.toHex(' ').toUpper().toStdString();
        if (at(0) != kHeader)
            ADD_FAILURE() << "badly framed packet " << shown << ": header " << std::hex << std::uppercase
                          << int(at(0)) << ", expected EE";
        const unsigned sum = (unsigned{at(1)} + at(2) + at(3) + at(4) + at(5)) % 256;
        if (at(6) != sum)
            ADD_FAILURE() << "badly framed packet " << shown << ": checksum " << std::hex << std::uppercase
                          << int(at(6)) << ", the payload sums to " << sum;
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

    // Payloads of the whole packets written since the last call, which
    // forgets them; others, when given, counts the writes that were not one.
    std::vector<Payload> takePayloads(int* others = nullptr) {
        std::vector<Payload> out;
        for (const QByteArray& b : written) {
            const auto at = [&b](int i) { return static_cast<std::uint8_t>(b.at(i)); };
            if (b.size() == static_cast<qsizetype>(kPacketSize))
                out.push_back({at(1), at(2), at(3), at(4), at(5)});
            else if (others)
                ++*others;
        }
        written.clear();
        return out;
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

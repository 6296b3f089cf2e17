/*
 * Answers discovery and settings datagrams for the simulated unit. startUdpUnit reads the options,
 * builds a NetRecord and binds a UdpUnit. Its readPending feeds each datagram to the NetResponder
 * and sends back the reply. When a reply reports that the unit has moved, the unit binds a new
 * socket on the record's new address and the same port, replaces the old socket and emits moved.
 */
#include "apps/sim/UdpUnit.h"
#include "link/Bytes.h"

#include "core/netconfig/Ipv4.h"

#include <QCommandLineParser>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <cstdlib>

namespace qr {

namespace {


// A datagram in hex with a settings command's code blanked out.
QString loggable(const QByteArray& datagram) {
    QByteArray shown = datagram;
    // Only a datagram that the settings parser accepts has its bytes 6 to 11, the code, zeroed
    // before it is shown.
    if (parseSetPacket(byteSpan(datagram)))
        shown.replace(6, 6, QByteArray(6, '\0'));
    QString text = QString::fromLatin1(shown.toHex(' ').toUpper());
    if (shown != datagram)
        text.replace(18, 17, QStringLiteral("** ** ** ** ** **"));
    return text;
}

} // namespace

UdpUnit::UdpUnit(const NetResponder& responder, Log log, bool verbose, QObject* parent)
    : QObject(parent), responder_(responder), log_(std::move(log)), verbose_(verbose) {}

UdpUnit::~UdpUnit() = default;

std::unique_ptr<QUdpSocket> UdpUnit::open(const QHostAddress& address, quint16 port, QString& error) {
    auto socket = std::make_unique<QUdpSocket>();
    // Shared, so that a panel on this computer can bind the same port on
    // its own address; each gets the datagrams sent to its address.
    if (!socket->bind(address, port, QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        // On a failed bind the error text comes from the socket, and the socket is dropped by the
        // nullptr return.
        error = socket->errorString();
        return nullptr;
    }
    connect(socket.get(), &QUdpSocket::readyRead, this, &UdpUnit::readPending);
    return socket;
}

bool UdpUnit::bind(const QHostAddress& address, quint16 port, QString& error) {
    socket_ = open(address, port, error);
    return socket_ != nullptr;
}

QHostAddress UdpUnit::address() const { return socket_ ? socket_->localAddress() : QHostAddress(); }
quint16 UdpUnit::port() const { return socket_ ? socket_->localPort() : 0; }

void UdpUnit::readPending() {
    // The socket may be replaced below: read from the one that signalled.
    QUdpSocket* from = socket_.get();
    while (from && from->hasPendingDatagrams()) {
        const QNetworkDatagram d = from->receiveDatagram();
        if (verbose_)
            log_(QStringLiteral("udp in  %1 from %2:%3")
                     .arg(loggable(d.data()), d.senderAddress().toString())
                     .arg(d.senderPort()));
        // The responder counts refusals; a rise across this one feed means this datagram carried a
        // wrong code.
        const int refusedBefore = responder_.refusedCount();
        const auto reply = responder_.feed(byteSpan(d.data()));
        if (responder_.refusedCount() != refusedBefore)
            log_(QStringLiteral("qr5530-sim: settings refused: wrong code"));
        if (!reply)
            continue;
        QUdpSocket* sender = from;
        if (reply->moved) {
            const QHostAddress to(QString::fromStdString(ipv4Text(responder_.record().unitAddress())));
            QString error;
            // The new socket keeps the current local port, so a port picked with 0 stays the same
            // after the move.
            if (auto moved = open(to, socket_->localPort(), error)) {
                // Inside the old socket's own signal: it goes later.
                socket_.release()->deleteLater();
                socket_ = std::move(moved);
                // The reply goes out from the new socket, so the sender hears it from the unit's
                // new address.
                sender = socket_.get();
                emit this->moved(to, responder_.record().unitPort());
            } else {
                // If the new address cannot be bound, the old socket stays in place and still
                // answers.
                log_(QStringLiteral("qr5530-sim: cannot move to %1: %2; answering from %3")
                         .arg(to.toString(), error, from->localAddress().toString()));
            }
        }
        const QByteArray out = toByteArray(reply->bytes);
        if (verbose_)
            log_(QStringLiteral("udp out %1").arg(QString::fromLatin1(out.toHex(' ').toUpper())));
        sender->writeDatagram(out, d.senderAddress(), static_cast<quint16>(d.senderPort()));
        if (sender != from)
            return; // what is left on the old socket is not for the unit any more
    }
}

UdpOptions::UdpOptions()
    : port(QStringLiteral("udp-port"),
           QStringLiteral("UDP port for discovery and settings (default %1; 0 picks a free one).").arg(kDiscoveryPort),
           QStringLiteral("port"), QString::number(kDiscoveryPort)),
      noUdp(QStringLiteral("no-udp"), QStringLiteral("Do not answer discovery and settings on UDP.")),
      mac(QStringLiteral("mac"), QStringLiteral("The unit's hardware address (default 02:00:00:55:30:01)."),
          QStringLiteral("mac"), QStringLiteral("02:00:00:55:30:01")),
      code(QStringLiteral("settings-code"),
           QStringLiteral("The six-digit code the unit expects in a settings command (default: "
                          "$QR5530_SETTINGS_CODE, else the factory code)."),
           QStringLiteral("code")) {}

void UdpOptions::addTo(QCommandLineParser& cli) const { cli.addOptions({port, noUdp, mac, code}); }

int startUdpUnit(const QCommandLineParser& cli, const UdpOptions& options, const QHostAddress& address,
                 quint16 tcpPort, bool verbose, const UdpUnit::Log& say, const UdpUnit::Log& complain,
                 std::unique_ptr<UdpUnit>& out) {
    // out is emptied first, so every return but the last one leaves the caller with no unit; 0
    // means carry on, and 2 means bad options.
    out.reset();
    if (cli.isSet(options.noUdp))
        return 0;
    bool portOk = false;
    const uint port = cli.value(options.port).toUInt(&portOk);
    // Port 0 is accepted and lets the system pick one; a number that parses but exceeds 65535,
    // such as 70000, is refused.
    if (!portOk || port > 65535) {
        complain(QStringLiteral("qr5530-sim: not a UDP port: %1").arg(cli.value(options.port)));
        return 2;
    }
    const auto mac = parseMac(cli.value(options.mac).toStdString());
    if (!mac) {
        complain(QStringLiteral("qr5530-sim: not a hardware address: %1").arg(cli.value(options.mac)));
        return 2;
    }
    QString codeText = cli.value(options.code);
    // The code comes from the option, else from the environment variable, else from the factory
    // default.
    if (codeText.isEmpty())
        codeText = QString::fromLocal8Bit(qgetenv("QR5530_SETTINGS_CODE"));
    const auto code = codeText.isEmpty() ? SettingsCode::defaultCode() : SettingsCode::parse(codeText.toStdString());
    if (!code) {
        // The code itself is not repeated.
        complain(QStringLiteral("qr5530-sim: the settings code must be six digits"));
        return 2;
    }
    // The record needs an IPv4 address, so an IPv6 bind address fails here.
    const auto unitAddress = parseIpv4(address.toString().toStdString());
    if (!unitAddress) {
        complain(QStringLiteral("qr5530-sim: UDP needs an IPv4 address"));
        return 2;
    }
    NetRecord record;
    record.setMac(*mac);
    record.setUnit(*unitAddress, tcpPort);
    record.setGateway({(*unitAddress)[0], (*unitAddress)[1], (*unitAddress)[2], 1});
    record.setMode(3);
    record.setBaudRate(115200);
    record.setSerialFormat(3);
    // The identifier is the last three bytes of the hardware address, so the default
    // 02:00:00:55:30:01 gives 55, 30, 01.
    record.setIdentifier({(*mac)[3], (*mac)[4], (*mac)[5]});
    record.setSubnetMask({255, 255, 255, 0});
    auto unit = std::make_unique<UdpUnit>(NetResponder(record, *code), complain, verbose);
    QString error;
    if (!unit->bind(address, static_cast<quint16>(port), error)) {
        // The unit still works on TCP and the serial line.
        complain(QStringLiteral("qr5530-sim: cannot bind UDP %1:%2: %3; no discovery")
                     .arg(address.toString())
                     .arg(port)
                     .arg(error));
        // A failed bind is reported but returns 0, so out stays empty and the simulator runs
        // without UDP.
        return 0;
    }
    // The address and port are read back from the socket, so a port of 0 shows the one the system
    // chose.
    say(QStringLiteral("udp %1:%2").arg(unit->address().toString()).arg(unit->port()));
    out = std::move(unit);
    return 0;
}

} // namespace qr

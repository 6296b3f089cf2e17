/*
 * Finds units on the local network over UDP. scan binds a shared socket, broadcasts the probe and
 * starts the single-shot Timer6; 2 s later that timer closes the socket and ends the scan.
 * Datagrams go through readPending to Winsock2_DataArrival, which fills the unit table from
 * record-sized answers and skips the computer's own broadcasts and probe echoes.
 * SendDeviceSettings broadcasts a set packet for the edited entry on the same socket and arms
 * awaitingSetReply_, so the next foreign datagram is taken as that unit's reply. Failures are kept
 * in failure_ and emitted through failed.
 */
#include "link/Discovery.h"
#include "link/Bytes.h"

#include "core/protocol/Packet.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace qr {

namespace {

constexpr int kScanMs = 2000;

// A sender as dotted text, also when the socket reports it IPv4-mapped.
QString dotted(const QHostAddress& a) {
    // toIPv4Address succeeds for plain IPv4 and for an IPv4-mapped IPv6 address, so ::ffff:a.b.c.d
    // prints as a.b.c.d. Anything else falls back to toString.
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : a.toString();
}

// Text that does not parse gives a default Ipv4 instead of an error.
Ipv4 toIpv4(const QString& text) { return parseIpv4(text.toStdString()).value_or(Ipv4{}); }

} // namespace

Discovery::Discovery(Options options, QObject* parent)
    : QObject(parent), options_(std::move(options)), socket_(new QUdpSocket(this)),
      timer6_(new QTimer(this)) {
    socket_->setObjectName(QStringLiteral("Winsock2"));
    connect(socket_, &QUdpSocket::readyRead, this, &Discovery::readPending);
    timer6_->setObjectName(QStringLiteral("Timer6"));
    timer6_->setInterval(kScanMs);
    timer6_->setSingleShot(true);
    connect(timer6_, &QTimer::timeout, this, &Discovery::Timer6_Timer);
}

Discovery::~Discovery() = default;

QHostAddress Discovery::resolveComputerAddress() const {
    if (!options_.computerAddress.isNull())
        return options_.computerAddress;
    // A UDP socket "connected" to the broadcast address learns the local
    // address of the interface whose route reaches it; nothing is sent.
    QUdpSocket route;
    route.connectToHost(options_.broadcast, options_.remotePort);
    // waitForConnected(0) does not wait, so this lookup never blocks.
    if (route.state() == QAbstractSocket::ConnectedState || route.waitForConnected(0)) {
        const QHostAddress local = route.localAddress();
        // A null or any-address local side means no route was picked, so the interface search
        // below is tried.
        if (!local.isNull() && local != QHostAddress::AnyIPv4)
            return QHostAddress(dotted(local));
    }
    // No route: the first IPv4 address of an interface that is up.
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : nic.addressEntries())
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return e.ip();
    }
    // With no usable interface the loopback address is returned, so the result is never null.
    return QHostAddress(QHostAddress::LocalHost);
}

QString Discovery::computerAddress() const {
    // computer_ is set when the socket is bound. Before the first bind, the address is worked out
    // afresh on each call.
    return dotted(computer_.isNull() ? resolveComputerAddress() : computer_);
}

quint16 Discovery::localPort() const {
    return socket_->state() == QAbstractSocket::BoundState ? socket_->localPort() : options_.localPort;
}

void Discovery::fail(Failure::Kind kind, const QString& address, quint16 port) {
    // The platform text is read from the socket now, so fail has to follow the failing call
    // directly.
    failure_ = Failure{kind, address, port, socket_->errorString()};
    emit failed(failure_);
}

bool Discovery::ensureBound() {
    // A bound socket is kept as it is; only a closed one is bound anew.
    if (socket_->state() == QAbstractSocket::BoundState)
        return true;
    // computer_ is resolved again on each new bind, so a changed route is picked up by the next
    // scan.
    socket_->abort();
    computer_ = resolveComputerAddress();
    // Shared, so that a unit simulator on this computer can use the port too.
    if (!socket_->bind(options_.bindAddress, options_.localPort,
                       QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        fail(Failure::Kind::Bind, QString(), options_.localPort);
        return false;
    }
    return true;
}

bool Discovery::scan() {
    // Only the current-scan count is reset; entryCount_ and the table are kept, so entries beyond
    // DeviceCount still hold records from earlier scans.
    failure_ = Failure{};
    scanning_ = true;
    deviceCount_ = 0;
    emit scanStarted();
    bool ok = ensureBound();
    if (ok) {
        const QByteArray probe(ProbeText.data(), static_cast<qsizetype>(ProbeText.size()));
        if (socket_->writeDatagram(probe, options_.broadcast, options_.remotePort) != probe.size()) {
            fail(Failure::Kind::Probe, options_.broadcast.toString(), options_.remotePort);
            ok = false;
        }
    }
    // Timer6 starts even after a failure, so scanEnded follows every scanStarted.
    timer6_->start();
    return ok;
}

void Discovery::Timer6_Timer() {
    timer6_->stop();
    scanning_ = false;
    // Closing ends reception; a later scan or SendDeviceSettings binds again through ensureBound.
    socket_->close();
    emit scanEnded();
}

void Discovery::readPending() {
    // Drains every queued datagram in one call and skips invalid ones.
    while (socket_->hasPendingDatagrams()) {
        const QNetworkDatagram d = socket_->receiveDatagram();
        if (d.isValid())
            Winsock2_DataArrival(d.data(), d.senderAddress());
    }
}

void Discovery::Winsock2_DataArrival(const QByteArray& datagram, const QHostAddress& sender) {
    const QString from = dotted(sender);
    const QString computer = computerAddress();
    // The computer hears its own broadcasts.
    if (from == computer)
        return;

    if (awaitingSetReply_) {
        // The flag is cleared first, so a single datagram decides the reply, right or wrong, even
        // outside a scan.
        awaitingSetReply_ = false;
        const auto record = NetRecord::fromDatagram(byteSpan(datagram));
        // A reply too short to hold a record cannot be stored either.
        if (from != expectedReplyAddress_ || !record) {
            emit settingsReplyWrong();
            return;
        }
        // A reply overwrites the edited entry in place; it does not add a new entry or change
        // DeviceCount.
        const int k = editedDevice_;
        devices_[static_cast<std::size_t>(k)] = *record;
        emit recordReceived(*record);
        emit settingsAccepted(k, !sameSubnet(from.toStdString(), computer.toStdString()));
        return;
    }

    // RxText is cleared for each datagram, so outside a scan it stays empty. Probe echoes are
    // blanked as well.
    rxText_.clear();
    if (!scanning_)
        return;
    rxText_ = QString::fromStdString(hexText(byteSpan(datagram)));
    if (isProbeEcho(byteSpan(datagram))) {
        rxText_.clear();
        return;
    }
    const auto record = NetRecord::fromDatagram(byteSpan(datagram));
    // Too short for a record, or the table is full: a unit beyond the 21st
    // in one scan is not listed.
    if (!record || deviceCount_ >= kNetDevices)
        return;
    const int k = deviceCount_;
    devices_[static_cast<std::size_t>(k)] = *record;
    emit recordReceived(*record);
    // entryCount_ only grows. A scan finding 3 units after one that found 5 leaves entryCount at
    // 5, with entries 3 and 4 from the older scan.
    entryCount_ = std::max(entryCount_, k + 1);
    // Each unit found resets the edited entry to the first one.
    editedDevice_ = 0;
    ++deviceCount_;
    emit deviceFound(k, !sameSubnet(from.toStdString(), computer.toStdString()));
}

bool Discovery::SendDeviceSettings(const Ipv4& newAddress) {
    failure_ = Failure{};
    if (!ensureBound())
        return false;
    // computer_ was set by ensureBound just above. It reaches the packet as an Ipv4 by way of its
    // dotted text.
    const SetPacketBytes packet =
        buildSetPacket(NetDevices(editedDevice_), options_.code, toIpv4(dotted(computer_)),
                       socket_->localPort(), newAddress);
    // Armed before the write and disarmed if the write fails. The reply is accepted only from the
    // new address.
    awaitingSetReply_ = true;
    expectedReplyAddress_ = QString::fromStdString(ipv4Text(newAddress));
    const QByteArray bytes = toByteArray(packet);
    if (socket_->writeDatagram(bytes, options_.broadcast, options_.remotePort) != bytes.size()) {
        awaitingSetReply_ = false;
        fail(Failure::Kind::Settings, options_.broadcast.toString(), options_.remotePort);
        return false;
    }
    return true;
}

} // namespace qr

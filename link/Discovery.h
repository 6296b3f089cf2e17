#pragma once

#include "core/netconfig/NetCommands.h"
#include "core/netconfig/NetRecord.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <array>

class QTimer;
class QUdpSocket;

namespace qr {

// Finds units on the local network and changes their network settings over
// UDP. It keeps the unit table and reports what it found; it never touches
// the link session.
class Discovery : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Where the probe and the settings command go.
        QHostAddress broadcast{QHostAddress::Broadcast};
        quint16 remotePort = kDiscoveryPort;
        // The socket's own port (0: any free one) and the address it binds.
        quint16 localPort = kDiscoveryPort;
        QHostAddress bindAddress{QHostAddress::AnyIPv4};
        // The computer's address; when null, the address of the interface
        // that reaches the broadcast address (no traffic is needed for that).
        QHostAddress computerAddress{};
        SettingsCode code = SettingsCode::defaultCode();
    };

    explicit Discovery(QObject* parent = nullptr) : Discovery(Options{}, parent) {}
    explicit Discovery(Options options, QObject* parent = nullptr);
    ~Discovery() override;

    const Options& options() const { return options_; }

    // Starts a scan: the probe goes out and Timer6 runs. False when the
    // socket could not be bound or the probe not sent (failure() says why);
    // the scan still ends with Timer6 then.
    bool scan();
    // End of the scan.
    void Timer6_Timer();
    QTimer* Timer6() const { return timer6_; }
    bool Scanning() const { return scanning_; }

    // The unit table: DeviceCount entries filled by the current scan, and
    // entryCount() entries filled by any scan (they are never removed).
    int DeviceCount() const { return deviceCount_; }
    int entryCount() const { return entryCount_; }
    const NetRecord& NetDevices(int k) const { return devices_.at(static_cast<std::size_t>(k)); }
    int EditedDevice() const { return editedDevice_; }
    void setEditedDevice(int k) { editedDevice_ = k; }

    // The computer's address (Winsock2's local address), dotted, and the
    // port the socket is bound to (the option's until it is bound).
    QString computerAddress() const;
    quint16 localPort() const;

    // Sends the settings command giving unit EditedDevice the new address;
    // the next datagram is taken as its reply. False when it could not be sent.
    bool SendDeviceSettings(const Ipv4& newAddress);
    bool AwaitingSetReply() const { return awaitingSetReply_; }
    const QString& ExpectedReplyAddress() const { return expectedReplyAddress_; }

    // One datagram, as the socket delivers it; callable directly by tests.
    void Winsock2_DataArrival(const QByteArray& datagram, const QHostAddress& sender);
    // The last discovery datagram in hex, for diagnosis.
    const QString& RxText() const { return rxText_; }
    // What failed last; the window words it.
    struct Failure {
        enum class Kind { None, Bind, Probe, Settings };
        Kind kind = Kind::None;
        QString address; // where the datagram went (Probe, Settings)
        quint16 port = 0;  // the local port (Bind) or the units' port
        QString detail;  // the platform's words
    };
    const Failure& failure() const { return failure_; }

signals:
    void scanStarted();
    // Entry k has a new record; otherSubnet is the "!" marker.
    void deviceFound(int k, bool otherSubnet);
    void scanEnded();
    // The unit took its new settings: entry k holds its new record.
    void settingsAccepted(int k, bool otherSubnet);
    // A unit's record arrived (a scan's answer or a settings reply), before
    // deviceFound or settingsAccepted; the panel keeps the last one.
    void recordReceived(const qr::NetRecord& record);
    // The reply came from another address than the one set.
    void settingsReplyWrong();
    // The socket could not be bound or a datagram not sent.
    void failed(const qr::Discovery::Failure& failure);

private:
    bool ensureBound();
    void readPending();
    void fail(Failure::Kind kind, const QString& address, quint16 port);
    QHostAddress resolveComputerAddress() const;

    Options options_;
    QUdpSocket* socket_;
    QTimer* timer6_;
    QHostAddress computer_;
    bool scanning_ = false;
    int deviceCount_ = 0;
    int entryCount_ = 0;
    int editedDevice_ = 0;
    std::array<NetRecord, kNetDevices> devices_{};
    bool awaitingSetReply_ = false;
    QString expectedReplyAddress_;
    QString rxText_;
    Failure failure_;
};

} // namespace qr

#pragma once

#include "core/protocol/BulkFrames.h"
#include "core/protocol/Packet.h"
#include "core/protocol/ImageExchange.h"
#include "link/LinkProbe.h"
#include "link/LinkTarget.h"
#include "link/SocketTransport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <span>

class QTimer;

namespace qr {

class PortTransport;
class SocketTransport;
class Transport;

inline constexpr quint16 kDefaultTcpPort = 8233;
inline const QString kDefaultUnitAddress = QStringLiteral("192.168.1.7");

// The link to a unit, as the panels see it: the transports, the send path
// with its flags, the target selection, the ordered receive path and the
// bulk exchange. The probe and link state (LinkProbe) and the image
// exchange with its count-down (ImageExchange, ticked by Timer3) are parts
// of it. It reports through signals and never opens a window.
class LinkSession : public QObject, private ImageExchange::Port, private ImageExchange::Listener {
    Q_OBJECT
public:
    using WaitAction = qr::WaitAction;
    enum class Selection { None, Serial, SerialFailed, Tcp, Refused };
    // What the socket's status line reports: its state number, or how a
    // connection attempt ended.
    enum class SocketReport { State, Closed, Connected, Error, Failed };

    explicit LinkSession(QObject* parent = nullptr);
    ~LinkSession() override;

    // Transports are owned elsewhere; null means the transport is absent,
    // which behaves as one that fails.
    void setSerialTransport(Transport* t);
    void setTcpTransport(Transport* t);

    // Link flags, written only by the session and the actions below.
    bool Online() const { return online_; }               // false = demonstration mode
    bool UseSerial() const { return useSerial_; }         // false = TCP
    bool SerialBlocked() const { return serialBlocked_; } // the serial path sends nothing
    bool SendEnabled() const { return sendEnabled_; }     // false while the editors are refreshed

    // Demonstration mode: nothing leaves the computer until a link is made.
    void enterDemoMode() { online_ = false; }
    // Counts the link as made before the unit answered, as at start-up on
    // the first port: a probe time-out ends it again.
    void assumeOnline() { online_ = true; }
    // Which path packets take: the serial port, the TCP socket, or none.
    void useSerialPath();
    void useTcpPath();
    void useNoPath();
    // The editors are refreshed from the image: they send nothing meanwhile.
    void holdSends() { sendEnabled_ = false; }
    void resumeSends() { sendEnabled_ = true; }

    // Send path.
    void SendOut(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                 std::uint8_t b5);
    void SendOut(Payload p) { SendOut(p.b1, p.b2, p.b3, p.b4, p.b5); }
    // The last packet as shown on the diagnostic line, CR LF included.
    const QString& Text2() const { return text2_; }
    void clearText2();

    // Target selection, as LinkTarget reads the text; "NONE" selects no
    // transport, and a text that is neither a device nor an address is
    // refused and selects none either.
    Selection selectTarget(const QString& text);
    const QString& target() const { return target_; }
    static bool isNetworkTarget(const QString& text) { return LinkTarget::isNetwork(text); }
    // Splits "host[:port]"; the port defaults to defaultPort.
    static std::pair<QString, quint16> parseNetworkTarget(const QString& text, quint16 defaultPort);
    // This computer's address on the connected TCP link; empty when no
    // socket is connected.
    QString connectedLocalAddress() const;

    // Link button: sends the probe (or connects first) and starts Timer1.
    void link();
    // Connect event of the socket.
    void Winsock1_Connect();
    // Probe time-out.
    void Timer1_Timer();
    QTimer* Timer1() const;
    LinkState linkState() const;

    // Receive path: one read of one transport.
    void Serial_DataArrival(const QByteArray& bytes);
    void Winsock1_DataArrival(const QByteArray& bytes);
    const ReceiveParser& parser() const { return exchange_.parser(); }

    // Bulk exchange: a store of the image bytes given (the panel's, its
    // bypassed equalisers flat) into memory m, and the request of an image.
    void RequestImage(int r);
    void WriteImage(int m, DeviceImageView bytes);

    // Count-down while a store, recall or update waits for the unit.
    void startWait(WaitAction action, int count);
    void Timer3_Timer();
    QTimer* Timer3() const;
    int CountDown() const;
    WaitAction waitAction() const;

signals:
    void text2Changed(const QString& text);
    // A packet left the computer through a transport.
    void packetHandedOver();
    // The socket's status changed; state is its number (Report::State).
    void socketReported(qr::LinkSession::SocketReport report, int state);
    // The socket connected and the probe is about to go out: the window
    // closes the mode frame and shows the not-linked picture.
    void linkStarted();
    // The unit answered the probe, the link is made and the image
    // requested; firstAnswer is true when it was not linked before (the
    // "success!" case).
    void linkAnswered(bool firstAnswer);
    // The image request after a link answer has gone out.
    void linked();
    // Timer1 ran out: demonstration mode (the state has changed already).
    void probeTimedOut();
    // The link state changed; raised before any signal that opens a box.
    void linkStateChanged(qr::LinkState state);
    // The unit stored a bulk write.
    void storeAcknowledged();
    // An image arrived whose checksum does not agree; nothing was applied.
    void checksumError(int received, int computed);
    // A correct image arrived: bytes are the unit's device image, which
    // the window puts in place of its own and shows.
    void imageArrived(const qr::DeviceImageBytes& bytes);
    // The image is applied and the wait (if any) has ended: the success
    // message.
    void imageReceived();
    // An image frame was complete, whatever its checksum.
    void imageFrameEnded();
    void countDownChanged(int count);
    // The count-down ran out without the answer it waited for.
    void waitTimedOut(LinkSession::WaitAction action);
    // The wait is over: the window is enabled again.
    void waitEnded();
    // A store sent while linked had no acknowledgement when its wait ran
    // out; m is the memory number 0..9.
    void storeUnconfirmed(int m);
    // The transport of a link or a probe went away: demonstration mode (the
    // state has changed already). detail is the platform's error text,
    // empty when the peer simply closed the connection or the serial
    // device hung up or went away (deviceGone).
    void linkLost(const QString& detail, bool deviceGone);
    // A connection to host:port failed; detail is the platform's words or empty.
    void connectFailed(const QString& host, quint16 port, qr::SocketTransport::Failure failure,
                       const QString& detail);

private:
    // ImageExchange::Port
    void discardInput() override;
    bool sendPacket(Payload p) override;
    bool sendFrame(std::span<const std::uint8_t> frame) override;
    // ImageExchange::Listener
    void onLinkAnswer() override;
    void onImage(DeviceImageView image) override;
    void onImageDone() override;
    void onChecksumError(int received, int computed) override;
    void onImageFrameEnded() override;
    void onStoreAcknowledged() override;
    void onCountDown(int count) override;
    void onWaitEnded() override;
    void onTimedOut(WaitAction action) override;
    void onStoreUnconfirmed(int m) override;

    void TransmitPacket();
    void feed(bool tcp, const QByteArray& bytes);
    void sendProbe();
    Transport* transportInUse() const;
    void onTransportClosed(Transport* t);

    Transport* serial_ = nullptr;
    SocketTransport* socket_ = nullptr;
    Transport* tcp_ = nullptr;
    PortTransport* port_ = nullptr;
    Packet txPacket_{};
    bool online_ = false;
    bool useSerial_ = false;
    bool serialBlocked_ = false;
    bool sendEnabled_ = false;
    QString text2_;
    QString target_;
    quint16 defaultTcpPort_ = kDefaultTcpPort;

    ImageExchange exchange_;
    bool feeding_ = false;
    QList<QPair<bool, QByteArray>> pending_;

    QString transportError_;
    LinkProbe* probe_;
    QTimer* timer3_;
};

} // namespace qr

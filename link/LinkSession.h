#pragma once

#include "core/model/EqBypass.h"
#include "core/model/ParameterImage.h"
#include "core/protocol/Packet.h"
#include "link/ImageWait.h"
#include "link/LinkProbe.h"
#include "link/LinkTarget.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <memory>
#include <span>

class QTimer;

namespace qr {

class PacedJob;
class PortTransport;
class ReceiveParser;
class SocketTransport;
class Transport;

inline constexpr quint16 kDefaultTcpPort = 8233;
inline const QString kDefaultUnitAddress = QStringLiteral("192.168.1.7");

// The link to a unit, as the panels see it: the transports, the send path
// with its flags, the target selection, the ordered receive path and the
// bulk exchange. The probe and link state (LinkProbe) and the count-down of
// a bulk exchange (ImageWait) are parts of it. It reports through signals
// and never opens a window.
class LinkSession : public QObject {
    Q_OBJECT
public:
    using WaitAction = qr::WaitAction;
    enum class Selection { None, Serial, SerialFailed, Tcp };

    explicit LinkSession(QObject* parent = nullptr);
    ~LinkSession() override;

    // The image that received images replace and bulk writes send, and the
    // bypass flags whose equalisers are written flat. Without them the
    // session only sends packets.
    void attach(ParameterImage* image, EqBypass* bypass);
    EqBypass* eqBypass() const { return bypass_; }

    // Transports are owned elsewhere; null means the transport is absent,
    // which behaves as one that fails.
    void setSerialTransport(Transport* t);
    void setTcpTransport(Transport* t);
    Transport* serialTransport() const { return serial_; }
    Transport* tcpTransport() const { return tcp_; }

    // Link flags.
    bool Online = false;        // false = demonstration mode
    bool UseSerial = false;     // false = TCP
    bool SerialBlocked = false; // the serial path sends nothing
    bool SendEnabled = false;   // false while the editors are refreshed

    // Send path.
    void SendOut(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                 std::uint8_t b5);
    void SendOut(Payload p) { SendOut(p.b1, p.b2, p.b3, p.b4, p.b5); }
    const Packet& TxPacket() const { return txPacket_; }
    // The last packet as shown on the diagnostic line, CR LF included.
    const QString& Text2() const { return text2_; }
    void clearText2();

    // Target selection: a text with a full stop is a network address (an
    // optional ":port" follows a dotted address), anything else a serial
    // port; "NONE" selects no transport.
    Selection selectTarget(const QString& text);
    const QString& target() const { return target_; }
    static bool isNetworkTarget(const QString& text) { return LinkTarget::isNetwork(text); }
    // Splits "host[:port]"; the port defaults to defaultPort.
    static std::pair<QString, quint16> parseNetworkTarget(const QString& text, quint16 defaultPort);
    void setDefaultTcpPort(quint16 port) { defaultTcpPort_ = port; }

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
    const ReceiveParser& parser() const { return *parser_; }
    ReceiveParser& parser() { return *parser_; }
    void clearRxText();

    // Bulk exchange.
    void RequestImage(int r);
    void WriteImage(int m);
    void SendFrameB();
    // Image bytes a bulk write carries: bypassed equalisers flat.
    std::array<std::uint8_t, kDeviceImageSize> imageToWrite() const;

    // Count-down while a store, recall or update waits for the unit.
    void startWait(WaitAction action, int count);
    void Timer3_Timer();
    QTimer* Timer3() const;
    int CountDown() const;
    WaitAction waitAction() const;

    // Timer2's paced job: the equaliser bypass sweeps.
    PacedJob& job() { return *job_; }

    // Called back by the receive parser.
    void onLinkAnswer();
    void onPartATaken();
    void onStoreAck();
    void onImage(std::span<const std::uint8_t> frame);

signals:
    void text2Changed(const QString& text);
    // A packet left the computer through a transport.
    void packetHandedOver();
    void label6Changed(const QString& text);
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
    // A correct image has replaced the device image; the window refreshes
    // every editor here. The bypass flags are cleared after this signal.
    void imageApplied();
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
    // empty when the peer simply closed the connection.
    void linkLost(const QString& detail);

private:
    void TransmitPacket();
    void feed(bool tcp, const QByteArray& bytes);
    void sendProbe();
    bool sendOnSocket(const QByteArray& bytes);
    Transport* transportInUse() const;
    void onTransportClosed(Transport* t);

    ParameterImage* image_ = nullptr;
    EqBypass* bypass_ = nullptr;
    Transport* serial_ = nullptr;
    SocketTransport* socket_ = nullptr;
    Transport* tcp_ = nullptr;
    PortTransport* port_ = nullptr;
    Packet txPacket_{};
    QString text2_;
    QString target_;
    quint16 defaultTcpPort_ = kDefaultTcpPort;

    std::unique_ptr<ReceiveParser> parser_;
    class ParserListener;
    std::unique_ptr<ParserListener> listener_;
    bool feeding_ = false;
    QList<QPair<bool, QByteArray>> pending_;

    QByteArray frameB_;
    QString transportError_;
    LinkProbe* probe_;
    ImageWait* wait_;
    PacedJob* job_;
};

} // namespace qr

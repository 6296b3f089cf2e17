#include "link/LinkSession.h"

#include "core/protocol/BulkFrames.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/ReceiveParser.h"
#include "link/PacedJob.h"
#include "link/SocketTransport.h"

#include <QHostAddress>
#include <QTimer>

#include <utility>

namespace qr {

namespace {
QByteArray toBytes(std::span<const std::uint8_t> bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}
} // namespace

class LinkSession::ParserListener : public ReceiveParser::Listener {
public:
    explicit ParserListener(LinkSession& s) : s_(s) {}
    void onLinkAnswer() override { s_.onLinkAnswer(); }
    void onPartATaken() override { s_.onPartATaken(); }
    void onStoreAck() override { s_.onStoreAck(); }
    void onImage(RxImageView image) override { s_.onImage(image); }

private:
    LinkSession& s_;
};

LinkSession::LinkSession(QObject* parent)
    : QObject(parent), parser_(std::make_unique<ReceiveParser>()),
      listener_(std::make_unique<ParserListener>(*this)), probe_(new LinkProbe(this)),
      wait_(new ImageWait(this)), job_(new PacedJob(this)) {
    parser_->setListener(listener_.get());
    connect(probe_, &LinkProbe::timeout, this, &LinkSession::Timer1_Timer);
    connect(probe_, &LinkProbe::stateChanged, this, &LinkSession::linkStateChanged);
    connect(wait_, &ImageWait::countDownChanged, this, &LinkSession::countDownChanged);
    connect(wait_, &ImageWait::ended, this, &LinkSession::waitEnded);
    connect(wait_, &ImageWait::timedOut, this, &LinkSession::waitTimedOut);
    connect(wait_, &ImageWait::storeUnconfirmed, this, &LinkSession::storeUnconfirmed);
}

QTimer* LinkSession::Timer1() const { return probe_->Timer1(); }
LinkState LinkSession::linkState() const { return probe_->state(); }
QTimer* LinkSession::Timer3() const { return wait_->Timer3(); }
int LinkSession::CountDown() const { return wait_->CountDown(); }
LinkSession::WaitAction LinkSession::waitAction() const { return wait_->action(); }

LinkSession::~LinkSession() = default;

void LinkSession::attach(ParameterImage* image, EqBypass* bypass) {
    image_ = image;
    bypass_ = bypass;
}

void LinkSession::setSerialTransport(Transport* t) {
    if (serial_)
        disconnect(serial_, nullptr, this, nullptr);
    serial_ = t;
    port_ = qobject_cast<PortTransport*>(t);
    if (t) {
        connect(t, &Transport::bytesReceived, this, &LinkSession::Serial_DataArrival);
        connect(t, &Transport::errorOccurred, this, [this](const QString& what) { transportError_ = what; });
        connect(t, &Transport::closed, this, [this, t] { onTransportClosed(t); });
    }
}

void LinkSession::setTcpTransport(Transport* t) {
    if (tcp_)
        disconnect(tcp_, nullptr, this, nullptr);
    tcp_ = t;
    socket_ = qobject_cast<SocketTransport*>(t);
    if (t) {
        connect(t, &Transport::bytesReceived, this, &LinkSession::Winsock1_DataArrival);
        connect(t, &Transport::errorOccurred, this, [this](const QString& what) { transportError_ = what; });
        connect(t, &Transport::closed, this, [this, t] { onTransportClosed(t); });
    }
    if (socket_) {
        connect(socket_, &SocketTransport::connectEvent, this, &LinkSession::Winsock1_Connect);
        socket_->setRemote(kDefaultUnitAddress, defaultTcpPort_);
    }
}

// ---- send path -------------------------------------------------------------

void LinkSession::SendOut(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, std::uint8_t b4,
                          std::uint8_t b5) {
    txPacket_ = framePacket({b1, b2, b3, b4, b5});
    TransmitPacket();
}

void LinkSession::clearText2() {
    text2_.clear();
    emit text2Changed(text2_);
}

void LinkSession::TransmitPacket() {
    if (!SendEnabled)
        return;

    text2_ = QString::fromStdString(diagnosticLine(txPacket_));
    emit text2Changed(text2_);

    const QByteArray bytes = toBytes(txPacket_);
    if (!UseSerial) {
        if (!Online)
            return;
        if (!tcp_ || !tcp_->write(bytes)) {
            // The packet is lost; later packets take the serial path, which
            // is blocked while TCP is selected, until the link is made again.
            UseSerial = true;
            return;
        }
    } else {
        if (SerialBlocked || !Online)
            return;
        const bool ok = serial_ && (serial_->isOpen() || serial_->open()) && serial_->write(bytes);
        if (!ok) {
            SerialBlocked = true;
            return;
        }
    }
    emit packetHandedOver();
}

// ---- target selection and link ----------------------------------------------

std::pair<QString, quint16> LinkSession::parseNetworkTarget(const QString& text, quint16 defaultPort) {
    if (!LinkTarget::isNetwork(text))
        return {text.trimmed(), defaultPort};
    const LinkTarget t = LinkTarget::parse(text, defaultPort);
    return {t.host, t.tcpPort};
}

Transport* LinkSession::transportInUse() const {
    switch (LinkTarget::parse(target_, defaultTcpPort_).kind) {
    case LinkTarget::Kind::Network: return tcp_;
    case LinkTarget::Kind::Serial: return serial_;
    case LinkTarget::Kind::None: break;
    }
    return nullptr;
}

void LinkSession::onTransportClosed(Transport* t) {
    const QString detail = std::exchange(transportError_, QString());
    if (!t || t != transportInUse())
        return;
    // Closed on our side too, so that the next link starts afresh.
    t->close();
    Online = false;
    if (socket_ && t == tcp_)
        emit label6Changed(QString::number(socket_->state()));
    if (probe_->lost())
        emit linkLost(detail);
}

LinkSession::Selection LinkSession::selectTarget(const QString& text) {
    target_ = text;
    if (serial_ && serial_->isOpen())
        serial_->close();
    if (socket_ && socket_->state() != SocketTransport::Closed)
        socket_->close();
    SerialBlocked = true;
    UseSerial = true;
    if (text == QStringLiteral("NONE"))
        return Selection::None;

    if (!isNetworkTarget(text)) {
        SerialBlocked = false;
        bool opened = false;
        if (port_) {
            port_->setPortName(text);
            opened = port_->open();
        } else if (serial_) {
            opened = serial_->open();
        }
        if (!opened) {
            SerialBlocked = true;
            return Selection::SerialFailed;
        }
        emit label6Changed(QString::number(socket_ ? socket_->state() : 0));
        return Selection::Serial;
    }

    SerialBlocked = true;
    UseSerial = false;
    if (socket_) {
        const auto [host, port] = parseNetworkTarget(text, defaultTcpPort_);
        socket_->setRemote(host, port);
    }
    return Selection::Tcp;
}

void LinkSession::sendProbe() {
    SendOut(kLinkProbe);
    Online = false;
    probe_->probing();
    parser_->clearText();
}

void LinkSession::link() {
    Online = true;
    if (isNetworkTarget(target_)) {
        const int state = socket_ ? socket_->state() : SocketTransport::Closed;
        if (state == SocketTransport::Connected) {
            // A connected socket is probed twice, back to back: here and
            // below. The first probe drops Online, so raise it again for the
            // second one to leave the computer too.
            sendProbe();
            Online = true;
        } else if (state != SocketTransport::Closed) {
            socket_->close();
            emit label6Changed(QString::number(socket_->state()));
            return;
        } else {
            SerialBlocked = true;
            UseSerial = false;
            if (socket_) {
                const auto [host, port] = parseNetworkTarget(target_, defaultTcpPort_);
                socket_->setRemote(host, port);
                probe_->connecting();
                socket_->connectToRemote();
            }
            // the probe follows the connect event
            return;
        }
    }
    sendProbe();
}

void LinkSession::Winsock1_Connect() {
    const int state = socket_ ? socket_->state() : SocketTransport::Closed;
    switch (state) {
    case SocketTransport::Closed:
        probe_->failed();
        emit label6Changed(QStringLiteral("网络关闭，未连接到设备！"));
        break;
    case SocketTransport::Connected:
        emit label6Changed(QStringLiteral("网络开启成功，已连接控制板！  "));
        emit linkStarted();
        Online = true;
        sendProbe();
        break;
    case SocketTransport::Error:
        probe_->failed();
        emit label6Changed(QStringLiteral("sckError  9 错误 "));
        break;
    default:
        probe_->failed();
        socket_->close();
        emit label6Changed(QStringLiteral("网络关闭，未连接到设备"));
        break;
    }
}

void LinkSession::Timer1_Timer() {
    // Demonstration mode is set before the box opens: an answer that comes
    // while it is shown then links cleanly.
    Online = false;
    probe_->timedOut();
    emit probeTimedOut();
}

// ---- receive path -----------------------------------------------------------

void LinkSession::clearRxText() { parser_->clearText(); }

void LinkSession::Serial_DataArrival(const QByteArray& bytes) { feed(false, bytes); }

void LinkSession::Winsock1_DataArrival(const QByteArray& bytes) {
    // Data from a socket whose local and peer addresses agree is our own.
    if (socket_ && socket_->localAddressText() == socket_->peerAddressText())
        return;
    feed(true, bytes);
}

void LinkSession::feed(bool tcp, const QByteArray& bytes) {
    // A message box shown from a reply runs a nested event loop in which
    // more data can arrive; it waits its turn so bytes stay in order.
    if (feeding_) {
        pending_.append({tcp, bytes});
        return;
    }
    feeding_ = true;
    pending_.append({tcp, bytes});
    while (!pending_.isEmpty()) {
        const auto [isTcp, chunk] = pending_.takeFirst();
        parser_->feed(isTcp ? TransportKind::Tcp : TransportKind::Serial,
                      std::span(reinterpret_cast<const std::uint8_t*>(chunk.constData()),
                                static_cast<std::size_t>(chunk.size())));
    }
    feeding_ = false;
}

void LinkSession::onLinkAnswer() {
    // Linked in full before "success!" opens its box.
    const bool first = !Online;
    Online = true;
    probe_->answered();
    SendOut(imageRequest(kCurrentSettings));
    emit linked();
    emit linkAnswered(first);
}

void LinkSession::onPartATaken() { SendFrameB(); }

void LinkSession::onStoreAck() {
    wait_->storeAcknowledged();
    emit storeAcknowledged();
}

void LinkSession::onImage(std::span<const std::uint8_t> frame) {
    // ReceiveImageDone
    const auto image = frame.first<kDeviceImageSize>();
    const int computed = byteSum(image);
    const int received = frame[kDeviceImageSize];
    if (computed != received) {
        emit checksumError(received, computed);
    } else {
        if (image_)
            image_->setDeviceImage(image);
        emit imageApplied();
        if (bypass_)
            bypass_->clear();
        // The wait ends before the success box opens: a box left open past
        // the count-down must not be followed by a time-out verdict.
        wait_->succeed();
        emit imageReceived();
    }
    emit imageFrameEnded();
}

// ---- bulk exchange ----------------------------------------------------------

std::array<std::uint8_t, kDeviceImageSize> LinkSession::imageToWrite() const {
    DeviceImageBytes bytes{};
    if (!image_)
        return bytes;
    const BypassFlags none{};
    return imageWithFlatGains(image_->deviceImage(), bypass_ ? bypass_->InEqBypass : none,
                              bypass_ ? bypass_->OutEqBypass : none);
}

bool LinkSession::sendOnSocket(const QByteArray& bytes) { return tcp_ && tcp_->write(bytes); }

void LinkSession::WriteImage(int m) {
    const auto memory = static_cast<std::uint8_t>(m);
    const DeviceImageBytes image = imageToWrite();
    if (!UseSerial) {
        frameB_ = toBytes(tcpFrameB(memory, image));
        wait_->storeWritten(m, Online);
        if (Online)
            sendOnSocket(toBytes(tcpFrameA(memory, image)));
        return;
    }
    const SerialFrame frame = serialBulkFrame(memory, image);
    wait_->storeWritten(m, !SerialBlocked && Online);
    if (!SerialBlocked) {
        if (!Online)
            return;
        if (serial_ && (serial_->isOpen() || serial_->open()))
            serial_->write(toBytes(frame));
    }
    clearText2();
}

void LinkSession::SendFrameB() {
    if (!frameB_.isEmpty())
        sendOnSocket(frameB_);
}

void LinkSession::RequestImage(int r) {
    parser_->prepareImageRequest();
    SendOut(imageRequest(static_cast<std::uint8_t>(r)));
}

void LinkSession::startWait(WaitAction action, int count) { wait_->start(action, count); }

void LinkSession::Timer3_Timer() { wait_->Timer3_Timer(); }

} // namespace qr

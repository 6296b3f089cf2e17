#pragma once

#include <QByteArray>
#include <QObject>

namespace qr {

// One way of reaching a unit: bytes out, bytes in. The session owns the
// decisions (flags, retries, messages); a transport only reports what
// happened, always on the thread of the window.
class Transport : public QObject {
    Q_OBJECT
public:
    enum class Kind { Serial, Tcp };

    using QObject::QObject;
    ~Transport() override = default;

    virtual Kind kind() const = 0;
    virtual bool isOpen() const = 0;
    // Opens the device; a socket opens by connecting instead.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Hands the bytes over as one write; false when the transport fails.
    virtual bool write(const QByteArray& bytes) = 0;
    // Throws away what was received and not yet read out: replies that
    // came before a request must not pass for its answer.
    virtual void discardInput() {}
    // Why the last open, connect or write failed, in the platform's words.
    virtual QString errorString() const { return {}; }

    // Bytes a transport holds unread at most; a peer that sends faster than
    // the window reads waits for the window instead of filling the memory.
    static constexpr qint64 kReadBufferSize = 64 * 1024;

signals:
    void bytesReceived(const QByteArray& bytes);
    // The link went away by itself: the peer closed the connection, or the
    // device hung up or failed. The transport is closed when this arrives.
    // close() never raises it.
    void closed();
    // What failed on an open link, in the platform's words; closed() follows.
    void errorOccurred(const QString& what);
};

} // namespace qr

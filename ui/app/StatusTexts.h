#pragma once

#include "link/LinkSession.h"

#include <QCoreApplication>
#include <QString>

namespace qr::status {

// Status-line texts of the link, in the window's words.

// The transport of a link went away; detail is the platform's error text
// or empty; deviceGone when the serial device hung up or was unplugged.
inline QString linkLost(const QString& detail, bool deviceGone = false) {
    if (deviceGone)
        return QCoreApplication::translate("StatusTexts", "Link to the unit lost (the serial device hung up or "
                                                          "went away): demonstration mode. Press Link to link again.");
    if (!detail.isEmpty())
        return QCoreApplication::translate("StatusTexts", "Link to the unit lost (%1): demonstration mode. Press "
                                                          "Link to link again.")
            .arg(detail);
    return QCoreApplication::translate("StatusTexts",
                                       "Link to the unit lost: demonstration mode. Press Link to link again.");
}

// A target of digits and full stops that is no dotted address.
inline QString targetRefused(const QString& text) {
    return QCoreApplication::translate("StatusTexts",
                                       "\"%1\" is not a network address: type four numbers from 0 to 255 "
                                       "separated by dots, for example 192.168.1.70.")
        .arg(text);
}

// A connection to host:port failed; detail is the platform's words or empty.
inline QString connectFailed(const QString& host, quint16 port, SocketTransport::Failure failure,
                             const QString& detail) {
    const QString where = host + QLatin1Char(':') + QString::number(port);
    switch (failure) {
    case SocketTransport::Failure::Refused:
        return QCoreApplication::translate("StatusTexts", "Nothing answers at %1 (connection refused). Is the unit "
                                                          "on, and is the address right?")
            .arg(where);
    case SocketTransport::Failure::TimedOut:
        return QCoreApplication::translate("StatusTexts", "Nothing answered at %1 in time (the connection timed out). "
                                                          "Is the unit on, and is it on this computer's network?")
            .arg(where);
    case SocketTransport::Failure::Unreachable:
        return QCoreApplication::translate("StatusTexts", "%1 cannot be reached from this computer (no route to it). "
                                                          "Is the network cable in, and is the address in this "
                                                          "computer's network?")
            .arg(where);
    case SocketTransport::Failure::HostNotFound:
        return QCoreApplication::translate("StatusTexts", "No computer on the network is called %1. Check the name, "
                                                          "or type the unit's address, for example 192.168.1.70.")
            .arg(host);
    case SocketTransport::Failure::None:
    case SocketTransport::Failure::Other: break;
    }
    if (detail.isEmpty())
        return QCoreApplication::translate("StatusTexts", "The connection to %1 failed. Is the unit on, and is the "
                                                          "address right?")
            .arg(where);
    return QCoreApplication::translate("StatusTexts", "The connection to %1 failed (%2). Is the unit on, and is "
                                                      "the address right?")
        .arg(where, detail);
}

// The link probe went out with "NONE" (or nothing) chosen as the target.
inline QString noTargetChosen() {
    return QCoreApplication::translate("StatusTexts", "No target is chosen, so the link probe went nowhere. Choose "
                                                      "a serial port or type the unit's address in the list, then "
                                                      "press Link.");
}

// The link probe to target had no answer in time.
inline QString probeUnanswered(const QString& target) {
    return QCoreApplication::translate("StatusTexts", "Nothing answered the link probe at %1 within half a second. "
                                                      "Is the unit on and connected, and is the target right?")
        .arg(target);
}

// A serial device that is not there.
inline QString serialDeviceMissing(const QString& device) {
    return QCoreApplication::translate("StatusTexts", "There is no serial device %1. Is the unit's cable plugged "
                                                      "in, and is the name right?")
        .arg(device);
}

// A serial device that is there but did not open; detail is the platform's words.
inline QString serialOpenFailed(const QString& device, const QString& detail) {
    if (detail.isEmpty())
        return QCoreApplication::translate("StatusTexts", "The serial device %1 could not be opened. Is another "
                                                          "program using it?")
            .arg(device);
    return QCoreApplication::translate("StatusTexts", "The serial device %1 could not be opened (%2). Is another "
                                                      "program using it?")
        .arg(device, detail);
}

// A store sent to the unit was not acknowledged; m is the memory 0..9.
inline QString storeUnconfirmed(int m) {
    return QCoreApplication::translate("StatusTexts", "The unit did not confirm the store of mode %1.").arg(m + 1);
}

// Label6: the socket's state number, or how a connection attempt ended.
inline QString label6Text(LinkSession::SocketReport report, int state) {
    switch (report) {
    case LinkSession::SocketReport::State: break;
    case LinkSession::SocketReport::Closed: return QCoreApplication::translate("StatusTexts", "网络关闭，未连接到设备！");
    case LinkSession::SocketReport::Connected: return QCoreApplication::translate("StatusTexts", "网络开启成功，已连接控制板！  ");
    case LinkSession::SocketReport::Error: return QCoreApplication::translate("StatusTexts", "sckError  9 错误 ");
    case LinkSession::SocketReport::Failed: return QCoreApplication::translate("StatusTexts", "网络关闭，未连接到设备");
    }
    return QString::number(state);
}

} // namespace qr::status

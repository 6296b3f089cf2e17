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

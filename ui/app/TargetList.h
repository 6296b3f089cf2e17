#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QHBoxLayout;
class QWidget;

namespace qr {

class Discovery;
class LinkLock;
class LinkSession;
class Notifier;
class PictureButton;

// The link target list (Combo1: the serial ports, units found on the
// network, "NONE", or a typed address) and the Link button beside it.
class TargetList : public QObject {
    Q_OBJECT
public:
    struct Host {
        std::function<void(const QString&)> report; // a text on the status line
        std::function<void()> closeModeFrame;
        std::function<void()> targetChanged; // the link indicator follows
    };

    // The list and the button go into row, made in parent.
    TargetList(LinkSession& session, Notifier& notifier, const QStringList& ports, Discovery* discovery,
               Host host, QWidget* parent, QHBoxLayout& row);

    QComboBox* Combo1() const { return combo1_; }
    PictureButton* ImgLink() const { return imgLink_; }

    // The list's selection: the session takes the target.
    void Combo1_Click();
    // The Link button: a typed entry becomes the target, then the link.
    void ImgLink_Click();
    // After a scan: serial items, units in the computer's subnet, "NONE".
    void RebuildTargetList();
    // The units other programs hold are neither opened nor probed.
    void setLock(LinkLock* lock) { lock_ = lock; }

private:
    LinkSession& session_;
    Notifier& notifier_;
    QStringList ports_;
    Discovery* discovery_;
    Host host_;
    QComboBox* combo1_;
    PictureButton* imgLink_;
    LinkLock* lock_ = nullptr;
    bool selectionFailed_ = false; // the last selection was refused or did not open
};

} // namespace qr

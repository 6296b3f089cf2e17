#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QWidget;

namespace qr {

class QrCodeView;
class RemoteService;

// "Remote page…": while the page is off, where to serve it (one address of
// this computer and a port) and Start; while it runs, its address as text
// and as a QR code, the pairing code, the pages connected with Disconnect,
// and Stop.
class RemoteDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDefaultPort = 8530;

    RemoteDialog(RemoteService& page, QWidget* parent = nullptr);

    void Start_Click();
    void Stop_Click();
    void Disconnect_Click();
    // Shows the page's state: off or running, the code, the pages.
    void refresh();

    // This computer's addresses a phone could reach, loopback last.
    static QStringList localAddresses();

    // Controls.
    QComboBox* address() const { return address_; }
    QSpinBox* port() const { return port_; }
    QPushButton* startButton() const { return start_; }
    QPushButton* stopButton() const { return stop_; }
    QPushButton* disconnectButton() const { return disconnect_; }
    QLabel* url() const { return url_; }
    QLabel* code() const { return code_; }
    QLabel* problem() const { return problem_; }
    QrCodeView* qrCode() const { return qr_; }
    QListWidget* pageList() const { return pages_; }

private:
    void watchServer();

    RemoteService& page_;
    QWidget* offView_ = nullptr;
    QWidget* onView_ = nullptr;
    QComboBox* address_ = nullptr;
    QSpinBox* port_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* disconnect_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* url_ = nullptr;
    QLabel* code_ = nullptr;
    QLabel* paused_ = nullptr;
    QrCodeView* qr_ = nullptr;
    QListWidget* pages_ = nullptr;
};

} // namespace qr

#pragma once

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;

namespace qr {

class ClickLabel;
class Discovery;
class Notifier;

// PicMsg: the network settings of one unit found by discovery. The user
// ticks Modify, types a new address and presses SET; the unit's reply
// replaces its entry.
class DeviceSettingsPanel : public QFrame {
    Q_OBJECT
public:
    DeviceSettingsPanel(Discovery& discovery, Notifier& notifier, QWidget* parent = nullptr);

    // Entry click: the panel on unit k with its address and port.
    void openOnUnit(int k);
    // Caption click, i = 4..9: the panel on unit i with every field.
    void Label4_Click(int i);
    void ShowDeviceSettings(int k);
    void LblEdit_Click(int i);
    // The unit took the settings, or the reply came from elsewhere.
    void settingsAccepted();
    void settingsReplyWrong();

    QLineEdit* TxtEdit(int i) const { return txtEdit_.at(static_cast<std::size_t>(i)); }
    ClickLabel* LblEdit(int i) const { return lblEdit_.at(static_cast<std::size_t>(i)); }
    ClickLabel* Label4(int i) const { return label4_.at(static_cast<std::size_t>(i - 4)); }
    QLabel* ImgSetIP() const { return imgSetIP_; }
    bool modifyTicked() const;

private:
    void Modify_Click();
    void Set_Click();

    Discovery& discovery_;
    Notifier& notifier_;
    std::array<QLineEdit*, 9> txtEdit_{};
    std::array<ClickLabel*, 4> lblEdit_{};
    std::array<ClickLabel*, 6> label4_{};
    QLabel* imgSetIP_ = nullptr;
};

} // namespace qr

#pragma once

#include "ui/compare/AbCompare.h"
#include "store/MemoryNames.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qr {

// The window's A/B compare: which two memories, which one is live, a switch
// for each, the store of the current settings into either before the first
// switch, and what differs between them.
class AbDialog : public QDialog {
    Q_OBJECT
public:
    struct Host {
        // Names of the unit's memories and channels (empty when none).
        std::function<MemoryNames::Set()> memoryNames;
        std::function<MemoryNames::Channels()> channelNames;
        // Stores the current settings into memory m after the store's own
        // question with the extra line; false when the user said no.
        std::function<bool(int m, const QString& line)> storeInto;
    };

    AbDialog(AbCompare& ab, Host host, QWidget* parent = nullptr);

    // Reads the memories' names and the state again.
    void refresh();

    QComboBox* memoryBox(AbCompare::Side side) const { return side == AbCompare::Side::A ? boxA_ : boxB_; }
    QPushButton* switchButton(AbCompare::Side side) const { return side == AbCompare::Side::A ? switchA_ : switchB_; }
    QPushButton* storeButton(AbCompare::Side side) const { return side == AbCompare::Side::A ? storeA_ : storeB_; }
    QLabel* liveLabel() const { return live_; }
    QPlainTextEdit* differences() const { return differences_; }

    // The store button's handler.
    void store(AbCompare::Side side);
    // "memory 3 “Main show”"
    static QString memoryText(int m, const QString& name);

private:
    AbCompare& ab_;
    Host host_;
    QComboBox* boxA_;
    QComboBox* boxB_;
    QPushButton* switchA_;
    QPushButton* switchB_;
    QPushButton* storeA_;
    QPushButton* storeB_;
    QLabel* live_;
    QPlainTextEdit* differences_;
};

} // namespace qr

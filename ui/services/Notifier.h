#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

namespace qr {

inline const QString kTitle = QStringLiteral("QR5530");

// Every message box of the program goes through here, so tests record the
// texts and give the answers instead of blocking on a modal window.
class Notifier {
public:
    enum class Icon { None, Information };

    virtual ~Notifier() = default;
    // A message with an OK button. An empty title means the box has no title
    // of its own (it shows kTitle).
    virtual void message(const QString& text, Icon icon = Icon::None, const QString& title = {}) = 0;
    // A question with OK and Cancel; true for OK.
    virtual bool question(const QString& text, const QString& title = kTitle) = 0;
    // Asks for a line of text per label, each field offering what values
    // holds; true for OK, with values holding what the user typed.
    virtual bool askTexts(const QString& text, const QStringList& labels, QStringList* values,
                          const QString& title = kTitle) = 0;
    // A list of tick boxes under a text, with a button each of buttons;
    // ticks holds the boxes' states, in and out. The index of the button
    // pressed, or -1 when the box was closed.
    virtual int askTicks(const QString& text, const QStringList& items, QList<bool>* ticks,
                         const QStringList& buttons, const QString& title = kTitle) = 0;
};

// The width a box needs for its whole title to show in the title bar.
int boxWidthForTitle(const QString& title);
// Makes a message box at least that wide.
void widenForTitle(QMessageBox& box);

// The real message boxes, modal to the main window.
class MessageBoxNotifier : public Notifier {
public:
    explicit MessageBoxNotifier(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const QString& text, Icon icon, const QString& title) override;
    bool question(const QString& text, const QString& title) override;
    bool askTexts(const QString& text, const QStringList& labels, QStringList* values,
                  const QString& title) override;
    int askTicks(const QString& text, const QStringList& items, QList<bool>* ticks,
                 const QStringList& buttons, const QString& title) override;

private:
    QWidget* parent_;
};

} // namespace qr

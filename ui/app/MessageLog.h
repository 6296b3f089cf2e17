#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPlainTextEdit;
class QWidget;

namespace qr {

// Every status message and link event of the run, each with the time it
// came, so that one that has already left the status line can be read again
// and copied into a report. The oldest lines go once it holds kMaxLines.
class MessageLog : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 1000;

    // clock: the time of each line; the computer's clock when empty.
    explicit MessageLog(std::function<QDateTime()> clock = {}, QObject* parent = nullptr);

    // Adds a line; empty texts (a cleared field) are left out.
    void add(const QString& text);
    const QStringList& lines() const { return lines_; }
    QString text() const { return lines_.join(QLatin1Char('\n')); }
    // Puts the whole log on the clipboard.
    void copy() const;

    // The window that shows the log (made on first use, then raised),
    // parented to parent.
    QDialog* showDialog(QWidget* parent);
    QDialog* dialog() const;

signals:
    void added(const QString& line);

private:
    std::function<QDateTime()> clock_;
    QStringList lines_;
    QPointer<QDialog> dialog_;
    QPlainTextEdit* view_ = nullptr;
};

} // namespace qr

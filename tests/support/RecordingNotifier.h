#pragma once

#include "ui/services/Notifier.h"

#include <QList>
#include <QString>

#include <functional>

namespace qr::test {

// Records every message box and answers questions from a script.
class RecordingNotifier : public Notifier {
public:
    struct Shown {
        QString text;
        Icon icon;
        QString title;
        bool question;
    };

    void message(const QString& text, Icon icon, const QString& title) override {
        shown.append({text, icon, title, false});
        if (whileShown)
            whileShown(text);
    }
    bool question(const QString& text, const QString& title) override {
        shown.append({text, Icon::None, title, true});
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }

    QList<Shown> shown;
    QList<bool> answers; // answers to the next questions; OK when empty
    // Runs while a message box is open, as the user would leave it open:
    // what happens in its nested event loop.
    std::function<void(const QString& text)> whileShown;
};

} // namespace qr::test

#pragma once

#include "ui/services/Notifier.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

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

    // A question for texts is recorded apart, so that the list of boxes
    // stays as it was for the code that asks none.
    bool askTexts(const QString& text, const QStringList& labels, QStringList* values,
                  const QString&) override {
        asked.append({text, labels, *values});
        if (textAnswers.isEmpty())
            return true; // OK with what was offered
        const std::optional<QStringList> answer = textAnswers.takeFirst();
        if (!answer)
            return false;
        *values = *answer;
        return true;
    }

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown)
            out << s.text;
        return out;
    }

    QList<Shown> shown;
    QList<bool> answers; // answers to the next questions; OK when empty
    struct Asked {
        QString text;
        QStringList labels;
        QStringList offered;
    };
    QList<Asked> asked;
    // What the user types into the next questions for texts (nothing:
    // Cancel); OK with what was offered when empty.
    QList<std::optional<QStringList>> textAnswers;
    // Runs while a message box is open, as the user would leave it open:
    // what happens in its nested event loop.
    std::function<void(const QString& text)> whileShown;
};

} // namespace qr::test

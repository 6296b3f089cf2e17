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

    // Recorded as a question; the next answer of answers presses the first
    // button (true) or the last (false), unless tickAnswers gives one.
    int askTicks(const QString& text, const QStringList& items, QList<bool>* ticks,
                 const QStringList& buttons, const QString& title) override {
        shown.append({text, Icon::None, title, true});
        ticked.append({text, items, *ticks, buttons});
        if (!tickAnswers.isEmpty()) {
            const TickAnswer a = tickAnswers.takeFirst();
            if (!a.ticks.isEmpty())
                *ticks = a.ticks;
            return a.button;
        }
        const bool ok = answers.isEmpty() ? true : answers.takeFirst();
        return ok ? 0 : static_cast<int>(buttons.size()) - 1;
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
    struct Ticked {
        QString text;
        QStringList items;
        QList<bool> ticks;
        QStringList buttons;
    };
    QList<Ticked> ticked;
    // The button pressed and the boxes' states (as offered when empty).
    struct TickAnswer {
        int button;
        QList<bool> ticks;
    };
    QList<TickAnswer> tickAnswers;
    // Runs while a message box is open, as the user would leave it open:
    // what happens in its nested event loop.
    std::function<void(const QString& text)> whileShown;
};

} // namespace qr::test

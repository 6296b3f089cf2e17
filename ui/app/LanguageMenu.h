#pragma once

#include <QObject>
#include <QString>

class QMenu;

namespace qr {

class Notifier;
class RememberedPlaces;

// Menu → Language: each language named in its own words (中文, English), the
// one running ticked. A choice is remembered for the next start, which the
// box says in the language shown now: the window builds its texts once.
class LanguageMenu : public QObject {
    Q_OBJECT
public:
    // Adds the submenu to menu.
    LanguageMenu(QMenu& menu, RememberedPlaces& places, Notifier& notifier, QObject* parent = nullptr);

    QMenu* menu() const { return menu_; }
    // The choice of code ("en" or "zh").
    void choose(const QString& code);

private:
    QMenu* menu_;
    RememberedPlaces& places_;
    Notifier& notifier_;
};

} // namespace qr

/*
 * Builds the Language submenu with one checkable action per language, the running one ticked.
 * Clicks and direct calls both go through choose, which always stores the code and shows a box
 * only when the code differs from the language installed now.
 */
#include "ui/app/LanguageMenu.h"

#include "ui/services/Language.h"
#include "ui/services/Notifier.h"
#include "ui/services/RememberedPlaces.h"

#include <QActionGroup>
#include <QMenu>

namespace qr {

LanguageMenu::LanguageMenu(QMenu& menu, RememberedPlaces& places, Notifier& notifier, QObject* parent)
    : QObject(parent), menu_(menu.addMenu(tr("Language"))), places_(places), notifier_(notifier) {
    // Each language named in its own words, so whoever cannot read the one
    // shown still finds theirs.
    menu_->setObjectName(QStringLiteral("menuLanguage"));
    // The group is parented to the submenu and makes the two actions exclusive, so ticking one
    // unticks the other.
    auto* group = new QActionGroup(menu_);
    const QString running = language::installed();
    const auto add = [&](const QString& code, const QString& name) {
        QAction* a = menu_->addAction(name, this, [this, code] { choose(code); });
        a->setObjectName(QStringLiteral("menuLanguage_") + code);
        a->setCheckable(true);
        a->setChecked(code == running);
        group->addAction(a);
    };
    add(language::kChinese, QStringLiteral("中文"));
    add(language::kEnglish, QStringLiteral("English"));
}

void LanguageMenu::choose(const QString& code) {
    places_.setLanguage(code);
    // Storing comes first, so picking the running language still replaces a different remembered
    // choice, silently.
    if (code == language::installed())
        return;
    notifier_.message(code == language::kEnglish
                          ? tr("The panel will show English texts from its next start.")
                          : tr("The panel will show the unit's own texts (Chinese) from its next start."),
                      Notifier::Icon::Information, kTitle);
}

} // namespace qr

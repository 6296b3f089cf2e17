#include "ui/app/PanelTabs.h"

#include "ui/app/TabPictures.h"
#include "ui/services/Pictures.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TabRow.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>

#include <utility>

namespace qr {

using namespace pictures;

PanelTabs::PanelTabs(QWidget& window, QWidget* parent, QHBoxLayout& outerRow,
                     std::array<std::function<void()>, kCount> clicks)
    : QObject(&window) {
    auto* tabRow = new TabRow(parent);
    tabRow->setObjectName(QStringLiteral("TabRow"));
    tabRow->setAccessibleName(tr("Panels"));
    auto* row = new QHBoxLayout(tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(outerRow.spacing());
    outerRow.addWidget(tabRow);
    const auto addTab = [&](Index t, const char* name, const PictureHolder& off, const PictureHolder& on) {
        auto* b = new PictureButton(tabRow);
        b->setObjectName(QString::fromLatin1(name));
        b->setTabOf(&on);
        b->setPictureOf(off);
        connect(b, &PictureButton::clicked, this, [click = clicks[t]] { click(); });
        row->addWidget(b);
        tabs_[t] = {b, &off, &on, nullptr, {}};
    };
    addTab(kOverview, "ImgOver", ImgOverN, ImgOverS);
    addTab(kMasterIn, "ImgMasterI", ImgMasterIN, ImgMasterIS);
    addTab(kFilterIn, "ImgFilterin", ImgGeqN, ImgGeqS);
    addTab(kMix, "ImgMatrix", ImgMatrixN, ImgMatrixS);
    addTab(kFilterOut, "ImgPEQ", ImgPEQN, ImgPEQS);
    addTab(kMasterOut, "ImgMasterO", ImgMasterON, ImgMasterOS);
    addTab(kUtilities, "ImgUtilities", ImgUtilitiesN, ImgUtilitiesS);

    const auto keys = [&](std::initializer_list<QKeySequence> sequences, int delta) {
        for (const QKeySequence& k : sequences) {
            auto* shortcut = new QShortcut(k, &window);
            connect(shortcut, &QShortcut::activated, this, [this, delta] { step(delta); });
        }
    };
    keys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
    keys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
          QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
         -1);
}

void PanelTabs::setPanel(Index t, QWidget* panel, std::function<void()> extraSteps) {
    tabs_[t].panel = panel;
    tabs_[t].extraSteps = std::move(extraSteps);
}

void PanelTabs::HideAllPanels() {
    for (const Tab& t : tabs_)
        t.panel->setVisible(false);
}

void PanelTabs::ResetTabImages() {
    for (const Tab& t : tabs_)
        t.button->setPictureOf(*t.notSelected);
}

void PanelTabs::open(Index t, const std::function<void()>& beforeOpen) {
    if (beforeOpen)
        beforeOpen();
    HideAllPanels();
    ResetTabImages();
    const Tab& tab = tabs_[t];
    tab.button->setPictureOf(*tab.selected);
    tab.panel->setVisible(true);
    if (tab.extraSteps)
        tab.extraSteps();
}

void PanelTabs::showPanelOf(QWidget* control, const std::function<void()>& beforeOpen) {
    for (std::size_t t = 0; t < kCount; ++t) {
        if (tabs_[t].panel->isAncestorOf(control) && tabs_[t].panel->isHidden())
            open(static_cast<Index>(t), beforeOpen);
    }
}

PanelTabs::Index PanelTabs::shown() const {
    for (std::size_t t = 0; t < kCount; ++t) {
        if (tabs_[t].button->showsPictureOf(*tabs_[t].selected))
            return static_cast<Index>(t);
    }
    // No tab lit (an area of the diagram opened the panel): the shown panel's.
    for (std::size_t t = 0; t < kCount; ++t) {
        if (tabs_[t].panel && !tabs_[t].panel->isHidden())
            return static_cast<Index>(t);
    }
    return kOverview;
}

void PanelTabs::step(int delta) {
    constexpr int n = kCount;
    const auto t = static_cast<Index>(((static_cast<int>(shown()) + delta) % n + n) % n);
    tabs_[t].button->click();
    // As on a tab row: the focus goes with the tab, so Space or Enter runs it
    // again and Tab leads on into its panel.
    tabs_[t].button->setFocus(Qt::ShortcutFocusReason);
}

} // namespace qr

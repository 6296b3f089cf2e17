#include "ui/app/PanelTabs.h"

#include "ui/app/TabPictures.h"
#include "ui/services/Pictures.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TabRow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>

#include <algorithm>
#include <utility>

namespace qr {

using namespace pictures;

namespace {
// The tabs scroll sideways in a window too narrow for all of them, so the
// target list, Link and Menu at the row's end always stay in view. The
// scroll bar takes room only while it is needed.
class TabScroll : public QScrollArea {
public:
    explicit TabScroll(QWidget* parent) : QScrollArea(parent) {
        // A tab reached by the keys comes into view.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now))
                ensureWidgetVisible(now, 0, 0);
        });
    }
    QSize sizeHint() const override {
        return widget() ? QSize(widget()->sizeHint().width(), height()) : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        return {std::min(120, sizeHint().width()), height()};
    }
    void fitHeight() {
        if (!widget())
            return;
        const int rowHeight = widget()->minimumSizeHint().height();
        const bool cut = widget()->minimumSizeHint().width() > width();
        const int bar = horizontalScrollBar()->sizeHint().height();
        setFixedHeight(rowHeight + (cut ? bar : 0));
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        fitHeight();
    }
};
} // namespace

PanelTabs::PanelTabs(QWidget& window, QWidget* parent, QHBoxLayout& outerRow,
                     std::array<std::function<void()>, kCount> clicks)
    : QObject(&window) {
    auto* scroll = new TabScroll(parent);
    scroll->setObjectName(QStringLiteral("TabScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    scroll->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    auto* tabRow = new TabRow(scroll);
    tabRow->setObjectName(QStringLiteral("TabRow"));
    tabRow->setAccessibleName(tr("Panels"));
    auto* row = new QHBoxLayout(tabRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(outerRow.spacing());
    outerRow.addWidget(scroll, 1);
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
    row->addStretch();
    scroll->setWidget(tabRow);
    scroll->fitHeight();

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

void PanelTabs::keepFitting(QWidget* content) {
    content_ = content;
    content_->installEventFilter(this);
    fit();
}

bool PanelTabs::eventFilter(QObject* watched, QEvent* event) {
    // A panel's layout asks again when a text in it grew.
    if (watched == content_ && event->type() == QEvent::LayoutRequest)
        fit();
    return QObject::eventFilter(watched, event);
}

void PanelTabs::fit() {
    // No panel is squeezed until its controls overlap; a window smaller than
    // that (a high scale on a small screen) scrolls instead.
    QSize needed;
    for (const Tab& t : tabs_)
        if (t.panel)
            needed = needed.expandedTo(t.panel->minimumSizeHint());
    if (needed == content_->minimumSize())
        return;
    content_->setMinimumSize(needed);
    content_->resize(content_->size().expandedTo(needed));
}

} // namespace qr

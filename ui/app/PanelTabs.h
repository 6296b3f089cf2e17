#pragma once

#include <QObject>

#include <array>
#include <cstddef>
#include <functional>

class QHBoxLayout;
class QWidget;

namespace qr {

class PictureButton;
struct PictureHolder;

// The window's tab row and the panel each tab shows: exactly one panel is
// visible at a time, its tab shown selected. Ctrl+Tab and Ctrl+Page Down
// open the next tab, Ctrl+Shift+Tab and Ctrl+Page Up the one before,
// wherever the focus is in the window.
class PanelTabs : public QObject {
    Q_OBJECT
public:
    enum Index : std::size_t { kOverview, kMasterIn, kFilterIn, kMix, kFilterOut, kMasterOut, kUtilities, kCount };

    // The tab buttons go into row, in a TabRow made in parent; a click on
    // tab t calls clicks[t]. window takes the keys.
    PanelTabs(QWidget& window, QWidget* parent, QHBoxLayout& row,
              std::array<std::function<void()>, kCount> clicks);

    PictureButton* button(Index t) const { return tabs_[t].button; }
    QWidget* panel(Index t) const { return tabs_[t].panel; }
    // The panel a tab shows, and what the tab does once it is shown.
    void setPanel(Index t, QWidget* panel, std::function<void()> extraSteps = {});

    void HideAllPanels();
    void ResetTabImages();
    // The common steps of a tab click (after beforeOpen, which the window
    // gives), then the tab's own.
    void open(Index t, const std::function<void()>& beforeOpen);
    // Shows the tab whose panel holds control, when it is not shown.
    void showPanelOf(QWidget* control, const std::function<void()>& beforeOpen);
    // The tab shown selected, else the one whose panel is shown.
    Index shown() const;
    // Opens the tab delta places on, round the row, as its click does; the
    // focus goes with it.
    void step(int delta);
    // Keeps content (the panels' parent) at least as large as the largest
    // panel needs, now and whenever a panel's texts make it need more.
    void keepFitting(QWidget* content);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();
    QWidget* content_ = nullptr;
    struct Tab {
        PictureButton* button = nullptr;
        const PictureHolder* notSelected = nullptr;
        const PictureHolder* selected = nullptr;
        QWidget* panel = nullptr;
        std::function<void()> extraSteps;
    };
    std::array<Tab, kCount> tabs_{};
};

} // namespace qr

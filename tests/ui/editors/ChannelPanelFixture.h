#pragma once

#include "tests/support/PanelRig.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace qr::test {

// A channel panel built on a PanelRig, as the input and output panel
// fixtures share it.
template <typename Panel>
class ChannelPanelFixture : public ::testing::Test, protected PanelRig {
protected:
    ChannelPanelFixture() : panel(std::make_unique<Panel>(owner)) {}

    curves::PointArray sums() const { return panel->curve().sums(); }

    std::unique_ptr<Panel> panel;
};

// The names of the controls the Tab key reaches, from first round to it.
inline QStringList tabChain(QWidget* first) {
    QStringList chain;
    QWidget* w = first;
    for (int guard = 0; guard < 1000 && w; ++guard) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w->objectName();
        w = w->nextInFocusChain();
        if (w == first)
            break;
    }
    return chain;
}

// Each expected name stands in the chain after the one before it.
inline void expectInOrder(const QStringList& chain, const QStringList& expected) {
    qsizetype last = -1;
    for (const QString& name : expected) {
        const qsizetype at = chain.indexOf(name);
        EXPECT_GT(at, last) << name.toStdString();
        last = at;
    }
}

} // namespace qr::test

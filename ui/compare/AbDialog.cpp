/*
 * Builds the A/B compare dialog over an AbCompare. The two memory lists call setMemories, the
 * switch buttons call switchTo, and every changed signal rebuilds the whole view through refresh.
 * Memory and channel names come from the Host callbacks each time refresh runs, so the dialog
 * keeps no copy of them. Storing is offered only before the first switch and goes through
 * Host::storeInto, which asks the user.
 */
#include "ui/compare/AbDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace qr {

AbDialog::AbDialog(AbCompare& ab, Host host, QWidget* parent)
    : QDialog(parent), ab_(ab), host_(std::move(host)), boxA_(new QComboBox(this)), boxB_(new QComboBox(this)),
      switchA_(new QPushButton(tr("A"), this)), switchB_(new QPushButton(tr("B"), this)),
      storeA_(new QPushButton(tr("Store the current settings into A…"), this)),
      storeB_(new QPushButton(tr("Store the current settings into B…"), this)), live_(new QLabel(this)),
      differences_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("AbDialog"));
    setWindowTitle(tr("A/B compare"));
    boxA_->setObjectName(QStringLiteral("AbMemoryA"));
    boxB_->setObjectName(QStringLiteral("AbMemoryB"));
    boxA_->setAccessibleName(tr("Memory A"));
    boxB_->setAccessibleName(tr("Memory B"));
    switchA_->setObjectName(QStringLiteral("AbSwitchA"));
    switchB_->setObjectName(QStringLiteral("AbSwitchB"));
    switchA_->setAccessibleName(tr("Switch to A"));
    switchB_->setAccessibleName(tr("Switch to B"));
    // Checkable so that the live side shows as pressed; refresh then sets the checked state from
    // AbCompare, overriding the toggle that a click makes.
    for (QPushButton* b : {switchA_, switchB_}) {
        b->setCheckable(true);
        b->setMinimumHeight(40);
    }
    storeA_->setObjectName(QStringLiteral("AbStoreA"));
    storeB_->setObjectName(QStringLiteral("AbStoreB"));
    live_->setObjectName(QStringLiteral("AbLive"));
    differences_->setObjectName(QStringLiteral("AbDifferences"));
    differences_->setReadOnly(true);
    differences_->setAccessibleName(tr("What differs between A and B"));

    auto* grid = new QGridLayout(this);
    auto* labelA = new QLabel(tr("Memory &A:"), this);
    labelA->setBuddy(boxA_);
    auto* labelB = new QLabel(tr("Memory &B:"), this);
    labelB->setBuddy(boxB_);
    grid->addWidget(labelA, 0, 0);
    grid->addWidget(boxA_, 0, 1);
    grid->addWidget(switchA_, 0, 2);
    grid->addWidget(storeA_, 0, 3);
    grid->addWidget(labelB, 1, 0);
    grid->addWidget(boxB_, 1, 1);
    grid->addWidget(switchB_, 1, 2);
    grid->addWidget(storeB_, 1, 3);
    grid->addWidget(live_, 2, 0, 1, 4);
    grid->addWidget(new QLabel(tr("What differs between A and B:"), this), 3, 0, 1, 4);
    grid->addWidget(differences_, 4, 0, 1, 4);

    // Both indices are sent each time; AbCompare ignores an unchanged pair, and the blocker in
    // refresh keeps its own rebuild from firing this.
    const auto chosen = [this] { ab_.setMemories(boxA_->currentIndex(), boxB_->currentIndex()); };
    connect(boxA_, &QComboBox::currentIndexChanged, this, chosen);
    connect(boxB_, &QComboBox::currentIndexChanged, this, chosen);
    connect(switchA_, &QPushButton::clicked, this, [this] {
        ab_.switchTo(AbCompare::Side::A);
        // Refreshed even when switchTo refused, so a refused click does not leave the button
        // checked.
        refresh();
    });
    connect(switchB_, &QPushButton::clicked, this, [this] {
        ab_.switchTo(AbCompare::Side::B);
        refresh();
    });
    connect(storeA_, &QPushButton::clicked, this, [this] { store(AbCompare::Side::A); });
    connect(storeB_, &QPushButton::clicked, this, [this] { store(AbCompare::Side::B); });
    connect(&ab_, &AbCompare::changed, this, &AbDialog::refresh);
    refresh();
}

QString AbDialog::memoryText(int m, const QString& name) {
    return name.isEmpty() ? tr("memory %1").arg(m + 1) : tr("memory %1 “%2”").arg(m + 1).arg(name);
}

void AbDialog::refresh() {
    const MemoryNames::Set names = host_.memoryNames ? host_.memoryNames() : MemoryNames::Set{};
    for (QComboBox* box : {boxA_, boxB_}) {
        // The blocker keeps clear and addItem from reaching the chosen lambda, which would
        // otherwise send index -1 or 0 to setMemories in the middle of the rebuild.
        const QSignalBlocker quiet(box);
        const int at = box == boxA_ ? ab_.memory(AbCompare::Side::A) : ab_.memory(AbCompare::Side::B);
        box->clear();
        for (int m = 0; m < MemoryNames::kMemories; ++m) {
            // An unnamed memory shows only its number, so memory index 2 shows "3"; a named one
            // shows "3  Name".
            const QString& name = names[std::size_t(m)].name;
            box->addItem(name.isEmpty() ? QString::number(m + 1) : QStringLiteral("%1  %2").arg(m + 1).arg(name));
        }
        box->setCurrentIndex(at);
    }
    const AbCompare::Side live = ab_.live();
    switchA_->setChecked(live == AbCompare::Side::A);
    switchB_->setChecked(live == AbCompare::Side::B);
    // Stores are possible only before the first switch, the same rule that store checks.
    storeA_->setEnabled(ab_.beforeFirstSwitch());
    storeB_->setEnabled(ab_.beforeFirstSwitch());
    const auto sideText = [&](AbCompare::Side s) {
        const int m = ab_.memory(s);
        return memoryText(m, names[std::size_t(m)].name);
    };
    // A pending switch takes precedence over the live side, because live still names the previous
    // one.
    if (ab_.pending())
        live_->setText(tr("Switching…"));
    else if (live == AbCompare::Side::A)
        live_->setText(tr("Live: A, %1").arg(sideText(live)));
    else if (live == AbCompare::Side::B)
        live_->setText(tr("Live: B, %1").arg(sideText(live)));
    else
        live_->setText(tr("Live: neither; the unit runs the settings you had. Store them into A or B before the "
                          "first switch to keep them."));
    // Channel names go to the diff as std::string, one per channel up to kChannels.
    const MemoryNames::Channels channels = host_.channelNames ? host_.channelNames() : MemoryNames::Channels{};
    ChannelNameList list{};
    for (int c = 0; c < MemoryNames::kChannels; ++c)
        list[std::size_t(c)] = channels[std::size_t(c)].toStdString();
    const auto lines = ab_.differences(list);
    // nullopt means one side has not been heard yet. An empty list is different: it means the two
    // images match on the compared keys.
    if (!lines)
        differences_->setPlainText(tr("Switch to both A and B once to see what differs."));
    else if (lines->empty())
        differences_->setPlainText(tr("A and B hold the same settings."));
    else {
        QStringList text;
        for (const std::string& l : *lines)
            text << QString::fromStdString(l);
        differences_->setPlainText(text.join(QLatin1Char('\n')));
    }
}

void AbDialog::store(AbCompare::Side side) {
    // Checked again here because store is public and can be called after a switch.
    if (!ab_.beforeFirstSwitch() || !host_.storeInto)
        return;
    const int m = ab_.memory(side);
    const MemoryNames::Set names = host_.memoryNames ? host_.memoryNames() : MemoryNames::Set{};
    const QString& name = names[std::size_t(m)].name;
    const QString line = name.isEmpty()
                             ? tr("Memory %1 has no name; what it holds now is replaced.").arg(m + 1)
                             : tr("Memory %1 is now called “%2”; what it holds is replaced.").arg(m + 1).arg(name);
    // noteStored runs only when storeInto reports that the store went ahead, so a refusal leaves
    // the heard image unchanged.
    if (host_.storeInto(m, line))
        ab_.noteStored(m);
}

} // namespace qr

#include "ui/panels/OverviewPanel.h"

#include "core/protocol/Catalogue.h"
#include "link/LinkSession.h"
#include "ui/services/Notifier.h"
#include "ui/services/Pictures.h"
#include "ui/panels/SignalFlowDiagram.h"
#include "ui/widgets/PictureButton.h"
#include "ui/widgets/TypeScale.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace qr {

using namespace pictures;

OverviewPanel::OverviewPanel(LinkSession& session, Notifier& notifier, Host host, QWidget* parent)
    : QWidget(parent), session_(session), notifier_(notifier), host_(std::move(host)) {
    setObjectName(QStringLiteral("PicConfigure"));

    auto makeButton = [this](const char* name, const PictureHolder& look) {
        auto* b = new PictureButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setPictureOf(look);
        b->setMinimumSize(96, 40);
        return b;
    };
    imgDnload_ = makeButton("ImgDnload", ImgStoreOff);
    imgUpload_ = makeButton("ImgUpload", imgRecallOff);
    imgGetData_ = makeButton("ImgGetData", ImgUpdateOff);
    imgDnload_->setToolTip(tr("Store the settings in one of the unit's ten memory modes"));
    imgUpload_->setToolTip(tr("Recall one of the unit's memory modes"));
    imgGetData_->setToolTip(tr("Read the unit's current settings"));
    connect(imgDnload_, &PictureButton::clicked, this, &OverviewPanel::ToggleStore);
    connect(imgUpload_, &PictureButton::clicked, this, &OverviewPanel::ToggleRecall);
    // Update acts on mouse down and up; the keyboard and a click by an
    // assistive tool (its Press action) give both at once.
    imgGetData_->installEventFilter(this);
    connect(imgGetData_, &PictureButton::clicked, this, [this] {
        ImgGetData_MouseDown();
        ImgGetData_MouseUp();
    });

    frmMode_ = new QFrame(this);
    frmMode_->setObjectName(QStringLiteral("FrmMode"));
    frmMode_->setFrameShape(QFrame::StyledPanel);
    auto* modeRow = new QHBoxLayout(frmMode_);
    modeRow->setContentsMargins(6, 6, 6, 6);
    for (int k = 0; k < 11; ++k) {
        auto* b = new PictureButton(k < 10 ? static_cast<QWidget*>(frmMode_) : this);
        b->setObjectName(QStringLiteral("ImgNumber%1").arg(k));
        b->setPictureOf(ImgNumberPictures[static_cast<std::size_t>(k)]);
        b->setMinimumSize(40, 36);
        connect(b, &PictureButton::clicked, this, [this, k] { ImgNumber_Click(k); });
        if (k < 10) {
            // The number with the name the user gave that memory below it.
            auto* column = new QVBoxLayout;
            column->setSpacing(2);
            column->addWidget(b, 0, Qt::AlignHCenter);
            auto* name = new QLabel(frmMode_);
            name->setObjectName(QStringLiteral("LblMemoryName%1").arg(k));
            name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
            // As wide as the column under the button lets it be; the name
            // is shortened again whenever that width changes.
            name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            name->setMinimumWidth(40);
            name->installEventFilter(this);
            QPalette namePalette = name->palette();
            namePalette.setColor(QPalette::WindowText, QColor(0xe0, 0xe6, 0xf4));
            name->setPalette(namePalette);
            column->addWidget(name);
            modeRow->addLayout(column);
            memoryName_[static_cast<std::size_t>(k)] = name;
        }
        b->setVisible(k < 10);
        imgNumber_[static_cast<std::size_t>(k)] = b;
    }
    // ImgNumber(10) exists outside the frame and is never shown.
    imgNumber_[10]->hide();
    frmMode_->hide();
    // The frame keeps its room while hidden: opening it moves no button.
    QSizePolicy framePolicy = frmMode_->sizePolicy();
    framePolicy.setRetainSizeWhenHidden(true);
    frmMode_->setSizePolicy(framePolicy);

    label1_ = new QLabel(tr("MODE:  "), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setEnabled(false);
    QFont f = typescale::sized(label1_->font(), typescale::kDisplay, true);
    label1_->setFont(f);
    // Light on the panel's navy: lit after a store or recall, greyed (but
    // still readable) once the parameters have changed.
    QPalette modePalette = label1_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive})
        modePalette.setColor(group, QPalette::WindowText, QColor(0xf0, 0xc0, 0x40));
    modePalette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a, 0x9a, 0xc0));
    label1_->setPalette(modePalette);
    label1_->setToolTip(tr("The memory mode last stored or recalled; greyed once the settings have changed"));
    // The first packet after a store or recall marks the parameters changed.
    connect(&session_, &LinkSession::packetHandedOver, this, [this] {
        if (label1_->isEnabled())
            label1_->setEnabled(false);
    });

    // Wait panel: the action running, the mode number and the count-down.
    // A small window of its own over the overview: the main window is
    // disabled during the wait, and only a window can stay enabled then,
    // for its Cancel button.
    picDialog_ = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
    picDialog_->setObjectName(QStringLiteral("PicDialog"));
    picDialog_->setFrameShape(QFrame::Box);
    picDialog_->setAutoFillBackground(true);
    auto* wait = new QGridLayout(picDialog_);
    imgAction_ = new PictureButton(picDialog_);
    imgAction_->setObjectName(QStringLiteral("ImgAction"));
    imgAction_->setFocusPolicy(Qt::NoFocus);
    imgAction_->setMinimumSize(96, 40);
    imgNum_ = new PictureButton(picDialog_);
    imgNum_->setObjectName(QStringLiteral("ImgNum"));
    imgNum_->setFocusPolicy(Qt::NoFocus);
    imgNum_->setMinimumSize(40, 36);
    lblTimer_ = new QLabel(picDialog_);
    lblTimer_->setObjectName(QStringLiteral("LblTimer"));
    lblTimer_->setAlignment(Qt::AlignCenter);
    const QFont timerFont = typescale::sized(lblTimer_->font(), typescale::kDisplay, true);
    lblTimer_->setFont(timerFont);
    lblTimerCaption_ = new QLabel(tr("Waiting for the unit. Steps of 1.2 s left:"), picDialog_);
    lblTimerCaption_->setObjectName(QStringLiteral("LblTimerCaption"));
    auto* timerRow = new QHBoxLayout;
    timerRow->addWidget(lblTimerCaption_);
    timerRow->addWidget(lblTimer_);
    wait->addWidget(imgAction_, 0, 0, Qt::AlignHCenter);
    wait->addWidget(imgNum_, 1, 0, Qt::AlignHCenter);
    wait->addLayout(timerRow, 2, 0, Qt::AlignHCenter);
    cancelWait_ = new QPushButton(tr("Cancel"), picDialog_);
    cancelWait_->setObjectName(QStringLiteral("CancelWait"));
    cancelWait_->setToolTip(tr("Stop waiting for the unit; the window can be used again at once"));
    connect(cancelWait_, &QPushButton::clicked, this, &OverviewPanel::CancelWait_Click);
    wait->addWidget(cancelWait_, 3, 0, Qt::AlignHCenter);
    // The window is disabled during a wait so that nothing else starts; the
    // wait panel is what the user reads meanwhile, so it is drawn as if
    // enabled.
    QPalette waitPalette = picDialog_->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        waitPalette.setColor(QPalette::Disabled, r, waitPalette.color(QPalette::Active, r));
    }
    picDialog_->setPalette(waitPalette);
    imgAction_->setDimmedWhenDisabled(false);
    imgNum_->setDimmedWhenDisabled(false);
    picDialog_->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(imgDnload_);
    buttons->addWidget(imgUpload_);
    buttons->addWidget(imgGetData_);
    buttons->addSpacing(12);
    // The memories take the row's room, up to a long name's width each.
    frmMode_->setMaximumWidth(10 * 120);
    buttons->addWidget(frmMode_, 1);
    buttons->addStretch();
    diagram_ = new SignalFlowDiagram(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(diagram_, 3);
    lay->addStretch(1);
    lay->addLayout(buttons);
    lay->addWidget(label1_, 0, Qt::AlignLeft);

    connect(&session_, &LinkSession::countDownChanged, this,
            [this](int n) { lblTimer_->setText(QString::number(n)); });
    connect(&session_, &LinkSession::storeAcknowledged, this, &OverviewPanel::onStoreAcknowledged);
    connect(&session_, &LinkSession::imageFrameEnded, picDialog_, &QWidget::hide);
    connect(&session_, &LinkSession::waitEnded, this, &OverviewPanel::onWaitEnded);
    connect(&session_, &LinkSession::waitTimedOut, this, &OverviewPanel::onWaitTimedOut);
    connect(&session_, &LinkSession::imageArrived, this, [this] {
        if (recalling_ >= 0)
            showMode(std::exchange(recalling_, -1));
    });
}

void OverviewPanel::ToggleStore() {
    if (imgDnload_->showsPictureOf(ImgStoreOn)) {
        CloseModeFrame();
        storeMode_ = false;
        return;
    }
    refreshMemoryNames();
    frmMode_->show();
    imgDnload_->setPictureOf(ImgStoreOn);
    imgUpload_->setPictureOf(imgRecallOff);
    imgNumber_[10]->hide();
    recallMode_ = false;
    storeMode_ = true;
}

void OverviewPanel::ToggleRecall() {
    if (imgUpload_->showsPictureOf(imgRecallOn)) {
        CloseModeFrame();
        recallMode_ = false;
        return;
    }
    refreshMemoryNames();
    frmMode_->show();
    imgDnload_->setPictureOf(ImgStoreOff);
    imgUpload_->setPictureOf(imgRecallOn);
    imgNumber_[10]->hide();
    storeMode_ = false;
    recallMode_ = true;
}

void OverviewPanel::CloseModeFrame() {
    frmMode_->hide();
    imgDnload_->setPictureOf(ImgStoreOff);
    imgUpload_->setPictureOf(imgRecallOff);
    imgNumber_[10]->hide();
}

void OverviewPanel::closeFrame() {
    storeMode_ = false;
    recallMode_ = false;
    CloseModeFrame();
}

void OverviewPanel::showWait(PictureButton* action, int k) {
    picDialog_->adjustSize();
    picDialog_->move(mapToGlobal(rect().center()) - picDialog_->rect().center());
    picDialog_->show();
    picDialog_->raise();
    if (action->holder())
        imgAction_->setPictureOf(*action->holder());
    imgNum_->setPictureOf(ImgNumberPictures[static_cast<std::size_t>(k)]);
}

void OverviewPanel::ImgNumber_Click(int k) {
    if (k < 0 || k > 9)
        return;
    if (host_.hideNote)
        host_.hideNote();
    const QString number = QString::number(k + 1);
    if (storeMode_ && !session_.Online()) {
        // Nothing could reach a unit: said at once, rather than after a
        // name question and a wait that ends in silence.
        closeFrame();
        notifier_.message(tr("The panel is not linked to a unit: nothing was stored. Link to the unit first."),
                          Notifier::Icon::Information, kTitle);
        return;
    }
    if (storeMode_) {
        if (notifier_.question(tr("你确定下载模式 %1吗？").arg(number), kTitle) && askMemoryName(k)) {
            storeSlot_ = k;
            StoreMemory();
            return;
        }
    } else if (recallMode_) {
        if (notifier_.question(tr("你确定上传模式 %1吗？").arg(number), kTitle))
            startRecall(k);
    } else {
        return;
    }
    closeFrame();
}

bool OverviewPanel::recall(int k) {
    // Only when the window would take a click: not while it waits.
    if (k < 0 || k > 9 || !isEnabled())
        return false;
    if (host_.hideNote)
        host_.hideNote();
    startRecall(k);
    closeFrame();
    return true;
}

bool OverviewPanel::storeInto(int k, const QString& line) {
    if (k < 0 || k > 9 || !isEnabled())
        return false;
    if (!notifier_.question(tr("你确定下载模式 %1吗？").arg(k + 1) + QLatin1Char('\n') + line, kTitle))
        return false;
    if (host_.hideNote)
        host_.hideNote();
    storeSlot_ = k;
    StoreMemory();
    return true;
}

void OverviewPanel::startRecall(int k) {
    showWait(imgUpload_, k);
    session_.startWait(LinkSession::WaitAction::Recall, 10);
    disableWindowForWait(imgUpload_);
    recalling_ = k;
    storing_ = -1;
    session_.RequestImage(k);
}

void OverviewPanel::StoreMemory() {
    storing_ = storeSlot_;
    recalling_ = -1;
    session_.WriteImage(storeSlot_, host_.imageToStore());
    showWait(imgDnload_, storeSlot_);
    session_.startWait(LinkSession::WaitAction::Store, 5);
    disableWindowForWait(imgDnload_);
    closeFrame();
}

void OverviewPanel::disableWindowForWait(PictureButton* action) {
    // The window's own focus widget: right after a question box the
    // application's focus may still be in the box, whose window is closing.
    const QWidget* had = window()->focusWidget();
    focusAfterWait_ = had && isAncestorOf(had) ? action : nullptr;
    if (host_.setWindowEnabled)
        host_.setWindowEnabled(false);
    picDialog_->setEnabled(true);
    cancelWait_->setFocus();
}

void OverviewPanel::CancelWait_Click() {
    // The count-down runs out at once: every step of a time-out happens
    // (the window enabled, the pictures reset, an unconfirmed store told
    // on the status line) except the failure box the user has no use for.
    cancelling_ = true;
    for (int tick = 0; tick <= 100 && session_.waitAction() != LinkSession::WaitAction::None; ++tick)
        session_.Timer3_Timer();
    cancelling_ = false;
    picDialog_->hide();
}

void OverviewPanel::ImgGetData_MouseDown() { imgGetData_->setPictureOf(ImgUpdateOn); }

void OverviewPanel::ImgGetData_MouseUp() {
    imgGetData_->setPictureOf(ImgUpdateOff);
    CloseModeFrame();
    storing_ = -1;
    recalling_ = -1;
    session_.RequestImage(kCurrentSettings);
    imgAction_->setPictureOf(ImgUpdateOff);
    session_.startWait(LinkSession::WaitAction::Update, 2);
    if (host_.setWindowEnabled)
        host_.setWindowEnabled(false);
}

void OverviewPanel::showMode(int k) {
    label1_->setText(tr("MODE:  ") + QString::number(k + 1));
    label1_->setEnabled(true);
    shownMode_ = k;
    refreshMemoryNames();
}

bool OverviewPanel::namesKnown() const {
    if (!host_.memoryNames || !host_.unit)
        return false;
    return MemoryNames::known(host_.unit());
}

void OverviewPanel::refreshMemoryNames() {
    const bool known = namesKnown();
    const MemoryNames::Set names = known ? host_.memoryNames->names(host_.unit()) : MemoryNames::Set{};
    for (int k = 0; k < MemoryNames::kMemories; ++k) {
        const MemoryNames::Memory& m = names[static_cast<std::size_t>(k)];
        QLabel* label = memoryName_[static_cast<std::size_t>(k)];
        label->setProperty(kFullName, m.name);
        fitMemoryName(label);
        QString tip = tr("Memory mode %1").arg(k + 1);
        if (!m.name.isEmpty())
            tip += QStringLiteral(": ") + m.name;
        if (!m.note.isEmpty())
            tip += QLatin1Char('\n') + m.note;
        label->setToolTip(tip);
        imgNumber_[static_cast<std::size_t>(k)]->setToolTip(tip);
    }
    QString tip = tr("The memory mode last stored or recalled; greyed once the settings have changed");
    if (shownMode_ >= 0) {
        const MemoryNames::Memory& m = names[static_cast<std::size_t>(shownMode_)];
        if (!m.name.isEmpty())
            tip = tr("Memory mode %1: %2").arg(shownMode_ + 1).arg(m.name) +
                  (m.note.isEmpty() ? QString() : QLatin1Char('\n') + m.note);
    }
    label1_->setToolTip(tip);
}

bool OverviewPanel::askMemoryName(int k) {
    pendingName_.reset();
    if (!namesKnown())
        return true; // no unit to keep names for: the store goes on unnamed
    const MemoryNames::Memory old = host_.memoryNames->memory(host_.unit(), k);
    QStringList values{old.name, old.note};
    if (!notifier_.askTexts(tr("Name of memory mode %1 (kept on this computer for this unit):").arg(k + 1),
                            {tr("Name"), tr("Note")}, &values, kTitle))
        return false;
    const MemoryNames::Memory given{values.value(0).trimmed(), values.value(1).trimmed()};
    const QString refusal = MemoryNames::refusal(given);
    if (!refusal.isEmpty()) {
        // Refused before the store, as Cancel would be: nothing half done.
        notifier_.message(tr("This name cannot be kept (%1): nothing was stored.").arg(refusal),
                          Notifier::Icon::Information, kTitle);
        return false;
    }
    pendingName_ = given;
    return true;
}

void OverviewPanel::onStoreAcknowledged() {
    // The name goes with the store the unit took.
    if (storing_ >= 0 && pendingName_ && namesKnown()) {
        if (!host_.memoryNames->setMemory(host_.unit(), storing_, *pendingName_) && host_.report)
            host_.report(host_.memoryNames->saveProblem());
    }
    pendingName_.reset();
    if (storing_ >= 0)
        showMode(std::exchange(storing_, -1));
    if (!picDialog_->isHidden()) {
        picDialog_->hide();
        enableWindowAfterWait();
    }
    notifier_.message(tr("下载完毕"));
}

void OverviewPanel::onWaitEnded() {
    picDialog_->hide();
    enableWindowAfterWait();
}

void OverviewPanel::enableWindowAfterWait() {
    if (host_.setWindowEnabled)
        host_.setWindowEnabled(true);
    // A window enabled again has lost its focus widget: without this the
    // keyboard would start over at the first tab.
    if (PictureButton* button = std::exchange(focusAfterWait_, nullptr); button && button->isVisible())
        button->setFocus(Qt::OtherFocusReason);
}

void OverviewPanel::onWaitTimedOut(LinkSession::WaitAction action) {
    // An unconfirmed store or a recall without its image leaves Label1 as it was.
    storing_ = -1;
    recalling_ = -1;
    switch (action) {
    case LinkSession::WaitAction::Recall:
        imgUpload_->setPictureOf(imgRecallOff);
        if (!cancelling_)
            notifier_.message(tr("上传数据错误"));
        break;
    case LinkSession::WaitAction::Update:
        imgGetData_->setPictureOf(ImgUpdateOff);
        if (!cancelling_)
            notifier_.message(tr("无法更新数据"));
        break;
    default: break;
    }
}

void OverviewPanel::fitMemoryName(QLabel* label) {
    const QString full = label->property(kFullName).toString();
    // A hidden label has no width of its own yet: it is fitted when shown.
    const QString shown = label->isVisible()
                              ? label->fontMetrics().elidedText(full, Qt::ElideRight, label->width())
                              : full;
    if (shown != label->text())
        label->setText(shown);
}

bool OverviewPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && std::find(memoryName_.begin(), memoryName_.end(), label) != memoryName_.end())
            fitMemoryName(label);
    }
    if (watched == imgGetData_ && imgGetData_->isEnabled()) {
        switch (event->type()) {
        // The pointer's own steps; the button never sees them, so it does not
        // click as well.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                ImgGetData_MouseDown();
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                ImgGetData_MouseUp();
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                ImgGetData_MouseDown();
                ImgGetData_MouseUp();
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x10, 0x1c, 0x3c));
}

} // namespace qr

#include "ui/app/OfflineSettings.h"

#include "ui/editing/ParamEdit.h"
#include "ui/history/EditHistory.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace qr {

OfflineSettings::OfflineSettings(ParameterImage& image, std::vector<ParamEdit*> edits, QWidget* control)
    : QObject(control), image_(image), edits_(std::move(edits)), control_(control), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("PushTimer"));
    timer_->setInterval(kIntervalMs);
    connect(timer_, &QTimer::timeout, this, &OfflineSettings::PushTimer_Timer);
    // The user's own edit ends a push: what was sent stays one step, the
    // edit another.
    for (ParamEdit* e : edits_)
        connect(e, &ParamEdit::aboutToEdit, this, [this] { cancel(); });
    ground_ = current();
}

OfflineSettings::~OfflineSettings() {
    if (holding_)
        holding_->release(this, false);
}

OfflineSettings::DeviceBytes OfflineSettings::current() const {
    DeviceBytes out{};
    const auto d = image_.deviceImage();
    std::copy(d.begin(), d.end(), out.begin());
    return out;
}

void OfflineSettings::startOffline() { ground_ = current(); }

bool OfflineSettings::keepIfChanged() {
    const DeviceBytes now = current();
    if (now == ground_)
        return false;
    offline_ = now;
    return true;
}

void OfflineSettings::forget() { offline_.reset(); }

std::vector<ElementValue> OfflineSettings::differences() const {
    if (!offline_)
        return {};
    return differingElements(current(), *offline_);
}

QStringList OfflineSettings::notSent() const {
    QStringList out;
    if (!offline_)
        return out;
    for (const int o : planPutBack(current(), *offline_).unsettableBytes) {
        QString name = tr("image byte %1").arg(o);
        for (int ch = 0; ch < kInputs; ++ch) {
            if (std::size_t(o) == field::gateDepth(ch).offset())
                name = tr("gate depth of input %1").arg(ch + 1);
            else if (std::size_t(o) == field::at(Block::Channel, 34 + 3 * ch).offset())
                name = tr("third level byte of input %1").arg(ch + 1);
        }
        if (o < 8)
            name = tr("reserved byte %1").arg(o);
        out << name;
    }
    return out;
}

ParamEdit* OfflineSettings::editFor(Cmd cmd) const {
    for (ParamEdit* e : edits_)
        for (const ParamEdit::Binding& b : e->bindings())
            if (b.cmd == cmd)
                return e;
    return edits_.empty() ? nullptr : edits_.front();
}

bool OfflineSettings::running() const { return timer_->isActive(); }

int OfflineSettings::send() {
    std::vector<ElementValue> items = differences();
    const int n = static_cast<int>(items.size());
    begin(std::move(items), true);
    return n;
}

void OfflineSettings::begin(std::vector<ElementValue> items, bool record) {
    if (running())
        end(true);
    items_ = std::move(items);
    before_.clear();
    done_ = 0;
    record_ = record;
    emit progress(0, total());
    if (items_.empty()) {
        emit finished(false);
        return;
    }
    if (EditHistory* h = EditHistory::of(control_)) {
        if (!record) {
            // Undos and redos wait until this one has been sent.
            h->hold(this);
            holding_ = h;
        } else {
            // An undo asked for during the push takes back what was sent.
            connect(h, &EditHistory::aboutToStep, this, &OfflineSettings::cancel, Qt::UniqueConnection);
        }
    }
    // The first element goes at once; the rest follow at the pace.
    timer_->start();
    PushTimer_Timer();
}

void OfflineSettings::PushTimer_Timer() {
    if (!running())
        return;
    while (done_ < total()) {
        const ElementValue& item = items_[static_cast<std::size_t>(done_)];
        ++done_;
        ParamEdit* edit = editFor(item.cmd);
        if (!edit)
            continue;
        const std::optional<ParamEdit::Change> change =
            edit->edit(item.cmd, item.channel, item.index, item.value, nullptr, ParamEdit::Origin::Bulk);
        if (!change)
            continue;
        before_.push_back({item.cmd, item.channel, item.index, static_cast<std::uint8_t>(change->before)});
        if (change->sent)
            break;
    }
    emit progress(done_, total());
    if (done_ >= total())
        end(false);
}

void OfflineSettings::cancel() {
    if (running())
        end(true);
}

void OfflineSettings::end(bool cancelled) {
    timer_->stop();
    if (record_ && !before_.empty()) {
        if (EditHistory* h = EditHistory::of(control_)) {
            std::vector<ElementValue> after(items_.begin(), items_.begin() + done_);
            std::vector<ElementValue> before = before_;
            std::reverse(before.begin(), before.end());
            QPointer<OfflineSettings> self(this);
            h->recordGroup(
                control_, 0, tr("Send offline settings"),
                [self, before] {
                    if (self)
                        self->begin(before, false);
                },
                [self, after] {
                    if (self)
                        self->begin(after, false);
                });
        }
    }
    record_ = false;
    emit finished(cancelled);
    // Last: a waiting undo may start a run of this object at once.
    if (QPointer<EditHistory> h = std::exchange(holding_, nullptr))
        h->release(this);
}

} // namespace qr

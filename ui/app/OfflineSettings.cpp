#include "ui/app/OfflineSettings.h"

#include "ui/editing/PacedJob.h"
#include "ui/editing/ParamOwner.h"

#include <QWidget>

#include <algorithm>
#include <utility>

namespace qr {

OfflineSettings::OfflineSettings(ParamOwner& owner, QWidget* control)
    : QObject(control), owner_(owner), job_(owner.job()), control_(control) {
    connect(&job_, &PacedJob::finished, this, [this](bool cancelled) {
        if (mine() && job_.recording())
            emit finished(cancelled);
    });
    ground_ = current();
}

OfflineSettings::DeviceBytes OfflineSettings::current() const {
    DeviceBytes out{};
    const auto d = owner_.image().deviceImage();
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

bool OfflineSettings::mine() const { return job_.current().origin == this; }
bool OfflineSettings::running() const { return mine() && job_.running(); }
int OfflineSettings::done() const { return mine() ? job_.done() : 0; }
int OfflineSettings::total() const { return mine() ? job_.total() : 0; }

void OfflineSettings::cancel() {
    if (mine())
        job_.cancel();
}

int OfflineSettings::send() {
    std::vector<PacedJob::Item> items;
    for (const ElementValue& e : differences())
        items.push_back({e.cmd, e.channel, e.index, e.value});
    PacedJob::Run run;
    run.text = tr("Send offline settings");
    run.control = control_;
    // The user's own edit ends a push: what was sent stays one step, the
    // edit another.
    run.endsOn = PacedJob::EndsOn::AnyEdit;
    run.origin = this;
    return job_.run(std::move(items), std::move(run));
}

} // namespace qr

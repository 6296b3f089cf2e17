/*
 * Builds each JSON message the server sends to a page, each one a compact line of text. The values
 * come only from RemoteModel's getters and the command catalogue. Stored steps are read from the
 * parameter image, channels, bands and memories go out counted from 1, and shared helpers build
 * the link, names and A/B fields. That way state() and the smaller messages carry the same fields
 * in the same shape.
 */
#include "remote/RemoteReplies.h"

#include "core/curves/EqCurve.h"
#include "core/curves/ImageBands.h"
#include "core/remote/RemoteMessage.h"
#include "core/scales/Scales.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace qr::replies {

namespace {

QString text(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
QString str(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
QString trimmed(const std::string& s) { return QString::fromStdString(s).trimmed(); }

// Reads the raw step of one element through the command's target for channel and index; elements
// with only one instance use channel 0 and index 0.
int stored(const RemoteModel& m, Cmd cmd, int channel, int index = 0) {
    return m.image().get(commandInfo(cmd).target(channel, index));
}

QJsonObject strip(const RemoteModel& m, Cmd level, Cmd mute, int channel) {
    return {{QStringLiteral("level"), stored(m, level, channel)}, {QStringLiteral("mute"), stored(m, mute, channel)}};
}

// editable is computed here: it is true only when the link is Linked and nothing is busy, so a
// page does not have to combine the two.
void addLink(QJsonObject& o, const RemoteModel& m) {
    o.insert(QStringLiteral("link"), str(linkName(m.link())));
    o.insert(QStringLiteral("busy"), m.busy());
    o.insert(QStringLiteral("editable"), m.link() == RemoteModel::Link::Linked && !m.busy());
}

QJsonArray memoryNames(const RemoteModel& m) {
    QJsonArray a;
    for (const QString& n : m.memoryNames())
        a.append(n);
    return a;
}

QJsonObject channelNames(const RemoteModel& m) {
    const RemoteModel::ChannelNameList names = m.channelNames();
    QJsonArray inputs;
    QJsonArray outputs;
    // The first kInputs names go into inputs and the rest into outputs, following the IN then OUT
    // order of ChannelNameList.
    for (std::size_t c = 0; c < names.size(); ++c)
        (c < static_cast<std::size_t>(kInputs) ? inputs : outputs).append(names[c]);
    return {{QStringLiteral("inputs"), inputs}, {QStringLiteral("outputs"), outputs}};
}

// None gives an empty string, so live is "" before the first switch.
QString sideName(RemoteModel::AbSide side) {
    switch (side) {
    case RemoteModel::AbSide::A: return QStringLiteral("A");
    case RemoteModel::AbSide::B: return QStringLiteral("B");
    case RemoteModel::AbSide::None: break;
    }
    return {};
}

QJsonObject abObject(const RemoteModel& m) {
    const RemoteModel::AbState ab = m.abState();
    const RemoteModel::MemoryNameList names = m.memoryNames();
    // A memory outside 0..kMemories-1 gets an empty name instead of reading past the array; a and
    // b go out counted from 1.
    const auto name = [&names](int memory) {
        return memory >= 0 && memory < kMemories ? names[static_cast<std::size_t>(memory)] : QString();
    };
    return {{QStringLiteral("a"), ab.a + 1},
            {QStringLiteral("b"), ab.b + 1},
            {QStringLiteral("aName"), name(ab.a)},
            {QStringLiteral("bName"), name(ab.b)},
            {QStringLiteral("live"), sideName(ab.live)},
            {QStringLiteral("pending"), ab.pending}};
}

// Whatever a received image holds, the curve is finite numbers.
double point(float db) {
    // A NaN or infinite value becomes -60, the bottom of the range.
    if (!std::isfinite(db))
        return -60.0;
    // Clamped to -60..40 and rounded to tenths: 3.14159 gives 3.1, -75 gives -60, and 52.5 gives
    // 40.
    return std::round(std::clamp(static_cast<double>(db), -60.0, 40.0) * 10.0) / 10.0;
}

} // namespace

std::string_view linkName(RemoteModel::Link link) {
    switch (link) {
    case RemoteModel::Link::Linked: return "linked";
    case RemoteModel::Link::Connecting: return "connecting";
    case RemoteModel::Link::Offline: return "offline";
    case RemoteModel::Link::Lost: return "lost";
    }
    // Reached only for a value outside the enum, which is reported as offline.
    return "offline";
}

QString hello() {
    QJsonArray params;
    // Lists each parameter a page may use with its catalogue name and step range, plus the number
    // of channels and of bands for the parameters that have them.
    for (Cmd c : remote::remoteParams()) {
        const CommandInfo& ci = commandInfo(c);
        QJsonObject p{{QStringLiteral("param"), str(ci.name)},
                      {QStringLiteral("min"), ci.lo},
                      {QStringLiteral("max"), ci.hi}};
        if (remote::hasChannel(c))
            p.insert(QStringLiteral("channels"), ci.channels);
        if (remote::hasBand(c))
            p.insert(QStringLiteral("bands"), ci.indexes);
        params.append(p);
    }
    return text({{QStringLiteral("type"), QStringLiteral("hello")},
                 {QStringLiteral("version"), kVersion},
                 {QStringLiteral("params"), params}});
}

QString paired() { return text({{QStringLiteral("type"), QStringLiteral("paired")}}); }

QString state(const RemoteModel& m) {
    QJsonArray inputs;
    QJsonArray outputs;
    for (int c = 0; c < kInputs; ++c)
        inputs.append(strip(m, Cmd::InLevel, Cmd::InMute, c));
    for (int c = 0; c < kOutputs; ++c)
        outputs.append(strip(m, Cmd::OutLevel, Cmd::OutMute, c));
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("state")},
                  {QStringLiteral("inputs"), inputs},
                  {QStringLiteral("outputs"), outputs},
                  {QStringLiteral("master"), strip(m, Cmd::MasterLevel, Cmd::MasterMute, 0)},
                  {QStringLiteral("memories"), memoryNames(m)},
                  {QStringLiteral("channels"), channelNames(m)},
                  {QStringLiteral("ab"), abObject(m)}};
    addLink(o, m);
    return text(o);
}

// The value is read from the image when the message is built, so it is the element's stored step
// after the change. channel and band go out counted from 1, and only for parameters that have
// them.
QString change(const RemoteModel& m, Cmd cmd, int channel, int index) {
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("change")},
                  {QStringLiteral("param"), str(remote::paramName(cmd))},
                  {QStringLiteral("value"), stored(m, cmd, channel, index)}};
    if (remote::hasChannel(cmd))
        o.insert(QStringLiteral("channel"), channel + 1);
    if (remote::hasBand(cmd))
        o.insert(QStringLiteral("band"), index + 1);
    return text(o);
}

// band is only echoed back, counted from 1; the band list and the curve are both taken from the
// image for the whole output.
QString eq(const RemoteModel& m, int output, int band) {
    const auto steps = curves::outEqBands(m.image(), output);
    QJsonArray bands;
    for (const curves::EqCurve::Band& b : steps) {
        bands.append(QJsonObject{
            {QStringLiteral("freq"), b.freq},
            {QStringLiteral("gain"), b.gain},
            {QStringLiteral("q"), b.q},
            {QStringLiteral("hz"), static_cast<int>(scales::freqHz(b.freq))},
            {QStringLiteral("freqText"), trimmed(scales::tableLabel(Scale::Frequency, b.freq))},
            {QStringLiteral("gainText"), trimmed(scales::numberLabel(b.gain - kFlatEqGain, "dB"))},
            {QStringLiteral("qText"), trimmed(scales::tableLabel(Scale::Q, b.q))},
        });
    }
    // A bypassed output's curve comes from recomputeFlat instead of recompute, and the bypass
    // field tells the page which one was used.
    curves::EqCurve curve(kOutEqBands);
    const bool bypassed = m.eqBypassed(output);
    if (bypassed)
        curve.recomputeFlat(steps);
    else
        curve.recompute(steps);
    // Points 1 through kPlotPoints of sums() are sent; entry 0 is skipped.
    QJsonArray points;
    for (int p = 1; p <= curves::kPlotPoints; ++p)
        points.append(point(curve.sums()[static_cast<std::size_t>(p)]));
    return text({{QStringLiteral("type"), QStringLiteral("eq")},
                 {QStringLiteral("output"), output + 1},
                 {QStringLiteral("band"), band + 1},
                 {QStringLiteral("bypass"), bypassed},
                 {QStringLiteral("bands"), bands},
                 {QStringLiteral("curve"), points}});
}

QString link(const RemoteModel& m) {
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("link")}};
    addLink(o, m);
    return text(o);
}

QString names(const RemoteModel& m) {
    return text({{QStringLiteral("type"), QStringLiteral("names")},
                 {QStringLiteral("memories"), memoryNames(m)},
                 {QStringLiteral("channels"), channelNames(m)}});
}

// Carries the same fields as the ab object in state(), with type added.
QString ab(const RemoteModel& m) {
    QJsonObject o = abObject(m);
    o.insert(QStringLiteral("type"), QStringLiteral("ab"));
    return text(o);
}

// The memory goes out counted from 1, and the state text is passed on as given.
QString recall(int memory, std::string_view state) {
    return text({{QStringLiteral("type"), QStringLiteral("recall")},
                 {QStringLiteral("memory"), memory + 1},
                 {QStringLiteral("state"), str(state)}});
}

// The request's id is echoed only when there was one; otherwise the field is left out.
QString ok(std::optional<qint64> id) {
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("ok")}};
    if (id)
        o.insert(QStringLiteral("id"), *id);
    return text(o);
}

// As in ok(), the id is added only when one is given.
QString error(std::string_view code, const QString& detail, std::optional<qint64> id) {
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("error")},
                  {QStringLiteral("code"), str(code)},
                  {QStringLiteral("message"), detail}};
    if (id)
        o.insert(QStringLiteral("id"), *id);
    return text(o);
}

// The reason goes out as given, decoded as UTF-8.
QString bye(std::string_view reason) {
    return text({{QStringLiteral("type"), QStringLiteral("bye")}, {QStringLiteral("reason"), str(reason)}});
}

} // namespace qr::replies

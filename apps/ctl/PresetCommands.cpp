/*
 * Reads settings files for the preset commands, and reads and writes total presets for the unit
 * commands that fetch and store them. A file is either a raw device image, taken byte for byte, or
 * a total preset's text. Preset text is loaded over a base ParameterImage (factory defaults for
 * show and diff, the unit's image for applyPreset), so keys it lacks keep the base's values;
 * skipped and zeroed keys are reported on standard error. show prints every key with its label and
 * value; diff prints only the keys whose stored bytes differ.
 */
#include "apps/ctl/PresetCommands.h"
#include "link/Bytes.h"

#include "apps/ctl/CommandIo.h"
#include "core/presets/TotalPreset.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace qr::ctl {

const char* const kPresetHelp = R"(Preset commands (files only; no --target):
  preset show FILE              every value of a settings file with its
                                label and unit, one line each
  preset diff A B               only the values that differ: "OUT3 PEQ
                                Gain5: -3dB -> 2dB"
  FILE, A and B are total presets (.toa) or raw 826-byte images (.bin).
  fetch --out FILE.toa writes a total preset; store --mode N --preset
  FILE.toa stores the unit's current settings with the preset applied
  over them, as the panel's "Load Total" does.
)";

namespace {

constexpr qint64 kMaxPresetSize = qint64(kMaxTotalPresetSize);
// Keys named on standard error after a partial load; the rest are counted.
constexpr std::size_t kListedKeys = 5;

// "1 byte", "826 bytes"
QString bytesText(qint64 n) {
    return n == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(n);
}

// A fresh image holding the factory defaults: the base that show, diff and the recognition check
// read presets over.
ParameterImage factory() {
    ParameterImage im;
    im.loadFactoryDefaults();
    return im;
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit, QString* error) {
    // A pipe or a device would block the open or the read for ever.
    const QFileInfo info(path);
    // A missing path passes this check so that open below reports the usual cannot-read error.
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1 is not a regular file").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // Reading one byte past the limit lets callers tell a file of exactly limit bytes from a
    // larger one without reading all of it: a size above limit means too large.
    QByteArray bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

namespace {

PresetLoad load(const QByteArray& text, const ParameterImage& base) {
    return loadTotalPreset(std::string_view(text.constData(), std::size_t(text.size())), base);
}

// A partial preset can miss hundreds of keys: a count and the first few,
// each by the user's name and, where the file calls it otherwise, the
// file's name too, which is what an editor finds.
void tellKeys(const std::vector<SkippedKey>& keys, const QString& path, const char* one, const char* many) {
    if (keys.empty())
        return;
    // Example: 7 skipped keys print the count line ending in "the first ones:", then five key
    // lines, then "... and 2 more".
    std::fprintf(stderr, "qr5530ctl: %s: %zu %s%s\n", qPrintable(path), keys.size(), keys.size() == 1 ? one : many,
                 keys.size() > kListedKeys ? ", the first ones:" : ":");
    for (std::size_t i = 0; i < keys.size() && i < kListedKeys; ++i) {
        const SkippedKey& k = keys[i];
        // With no label, or a label equal to the file's key, only the key is shown.
        const std::string who =
            k.label.empty() || k.label == k.name ? k.name : k.label + " (" + k.name + " in the file)";
        std::fprintf(stderr, "  %s: %s\n", who.c_str(), k.reason.c_str());
    }
    if (keys.size() > kListedKeys)
        std::fprintf(stderr, "  ... and %zu more\n", keys.size() - kListedKeys);
}

void tellSkipped(const PresetLoad& l, const QString& path) {
    tellKeys(l.skipped, path, "value was missing or not valid and keeps its old setting",
             "values were missing or not valid and keep their old setting");
    tellKeys(l.zeroed, path, "gate value was missing or held no number and is set to 0",
             "gate values were missing or held no number and are set to 0");
}

// The values to show of these files: a total preset's keys, and what only a
// raw image holds when every file is one (a preset would show the
// factory's side-chain as its own).
std::vector<PresetKey> keysOf(const QStringList& files) {
    std::vector<PresetKey> keys = totalPresetKeys();
    // Raw-only keys are added only when every file is raw; in a mixed diff the preset side would
    // show factory values there and report differences that are not in the files.
    if (std::all_of(files.begin(), files.end(), [](const QString& f) { return isRawImageName(f.toStdString()); }))
        keys.insert(keys.end(), rawImageOnlyKeys().begin(), rawImageOnlyKeys().end());
    return keys;
}

} // namespace

bool isPresetCommand(const QStringList& args) { return !args.isEmpty() && args.first() == QLatin1String("preset"); }

QByteArray presetFileOf(const QByteArray& deviceImage) {
    ParameterImage im;
    std::array<std::uint8_t, kDeviceImageSize> bytes{};
    // deviceImage must hold at least kDeviceImageSize bytes; only that many are copied.
    std::copy(deviceImage.begin(), deviceImage.begin() + qsizetype(kDeviceImageSize), bytes.begin());
    im.setDeviceImage(bytes);
    return QByteArray::fromStdString(saveTotalPreset(im));
}

std::optional<QByteArray> readPresetText(const QString& path, QString* error) {
    auto text = readRegularFile(path, kMaxPresetSize, error);
    if (!text)
        return std::nullopt;
    // This happens only when the file was longer than the limit and read returned limit + 1 bytes;
    // the message gives the larger of the file's size and the count read.
    if (text->size() > kMaxPresetSize) {
        *error = QStringLiteral("%1 is too large for a total preset file (%2 bytes; a preset holds at most %3)")
                     .arg(path)
                     .arg(std::max(QFileInfo(path).size(), qint64(text->size())))
                     .arg(kMaxPresetSize);
        return std::nullopt;
    }
    // The load over factory defaults only checks that a preset section is present; its image is
    // discarded, so a bad file is refused before the unit is asked anything.
    if (!load(*text, factory()).recognised) {
        *error = QStringLiteral("%1 is not a total preset file: it holds none of the preset's sections").arg(path);
        return std::nullopt;
    }
    return text;
}

QByteArray applyPreset(const QByteArray& presetText, const QByteArray& deviceImage, const QString& path) {
    ParameterImage base;
    std::array<std::uint8_t, kDeviceImageSize> bytes{};
    std::copy(deviceImage.begin(), deviceImage.begin() + qsizetype(kDeviceImageSize), bytes.begin());
    base.setDeviceImage(bytes);
    // The preset is loaded over the unit's own image, so keys the file lacks keep what the unit
    // runs.
    const PresetLoad l = load(presetText, base);
    tellSkipped(l, path);
    return toByteArray(l.image.deviceImage());
}

std::optional<ParameterImage> readSettingsFile(const QString& path, const ParameterImage& base, QString* error) {
    if (isRawImageName(path.toStdString())) {
        // Up to kDeviceImageSize + 1 bytes are read, so a longer file fails the exact-size check
        // below.
        const auto bytes = readRegularFile(path, qint64(kDeviceImageSize), error);
        if (!bytes)
            return std::nullopt;
        // Example: a 900-byte .bin reads 827 bytes, fails here, and the message gives the file's
        // own size of 900 bytes.
        if (bytes->size() != qsizetype(kDeviceImageSize)) {
            *error = QStringLiteral("%1 is not a parameter image: it holds %2, an image exactly %3")
                         .arg(path, bytesText(QFile(path).size()))
                         .arg(kDeviceImageSize);
            return std::nullopt;
        }
        ParameterImage im = base;
        std::array<std::uint8_t, kDeviceImageSize> raw{};
        std::copy(bytes->begin(), bytes->end(), raw.begin());
        im.setDeviceImage(raw);
        return im;
    }
    // Any other name is taken as a preset: readPresetText checks its size and sections, then the
    // text is loaded again over the caller's base.
    const auto text = readPresetText(path, error);
    if (!text)
        return std::nullopt;
    const PresetLoad l = load(*text, base);
    tellSkipped(l, path);
    return l.image;
}

int runPresetCommand(const QStringList& args) {
    const QString sub = args.value(1);
    QTextStream out(stdout);
    QString error;
    if (sub == QLatin1String("show")) {
        if (args.size() != 3)
            return usage(QStringLiteral("preset show takes one FILE"));
        const auto im = readSettingsFile(args[2], factory(), &error);
        if (!im)
            return refuse(error);
        for (const PresetKey& k : keysOf({args[2]}))
            out << QString::fromStdString(k.label() + ": " + presetValueText(k, im->get(k.field))) << '\n';
        return 0;
    }
    if (sub == QLatin1String("diff")) {
        if (args.size() != 4)
            return usage(QStringLiteral("preset diff takes two files, A and B"));
        const auto a = readSettingsFile(args[2], factory(), &error);
        if (!a)
            return refuse(error);
        const auto b = readSettingsFile(args[3], factory(), &error);
        if (!b)
            return refuse(error);
        for (const PresetKey& k : keysOf({args[2], args[3]})) {
            // Values are compared as stored bytes, and they are turned into text only when they
            // differ.
            const std::uint8_t va = a->get(k.field), vb = b->get(k.field);
            if (va != vb)
                out << QString::fromStdString(k.label() + ": " + presetValueText(k, va) + " -> " +
                                              presetValueText(k, vb))
                    << '\n';
        }
        return 0;
    }
    return usage(sub.isEmpty() ? QStringLiteral("preset needs show or diff")
                               : QStringLiteral("unknown preset command '%1'").arg(sub));
}

} // namespace qr::ctl

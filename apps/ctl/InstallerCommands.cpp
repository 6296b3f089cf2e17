/*
 * Carries out the installer commands: backup, restore, memories, curve and import-eq. Each run
 * function checks its options and, where files are involved, checks them before the unit is
 * touched. It then drives one InstallerClient through a chain of callbacks inside runClient's
 * event loop, each callback starting the next step. A failure, through fail or finish, ends the
 * chain and sets the exit code. Backup and restore both end in putBack, which sends the parameters
 * that differ and then reads the unit again to confirm it. Backups are written all or nothing,
 * with a SHA256SUMS file that restore checks every file against; memories and import-eq, and curve
 * with --image, never open a connection.
 */
#include "apps/ctl/InstallerCommands.h"

#include "apps/ctl/InstallerClient.h"
#include "core/curves/Biquad.h"
#include "core/curves/EqCurve.h"
#include "core/curves/EqFit.h"
#include "core/curves/ImageBands.h"
#include "core/model/ParameterImage.h"
#include "core/presets/TotalPreset.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/PutBack.h"
#include "store/MemoryNames.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QSaveFile>
#include <QCryptographicHash>
#include <QMap>
#include <QSet>
#include <QTemporaryFile>
#include <QStorageInfo>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace qr::ctl {

// The installer part of the --help text; the option forms and the behaviour it promises must stay
// in step with the run functions below.
const char* const kInstallerHelp = R"(
Installer commands:
  backup --dir DIR [--current-only]
                                save the current settings and all ten
                                memories as DIR/current.toa, DIR/mode01.toa
                                .. DIR/mode10.toa, each with a raw .bin beside
                                it, the memories' names kept on this computer
                                (DIR/memory-names.json) and DIR/SHA256SUMS
                                (sha256sum -c reads it); nothing is written unless all were read,
                                and nothing is read unless DIR can be written.
                                Reading a memory is a recall: the unit runs
                                each memory in turn (audible on a live
                                system); the memory most like the current
                                settings is recalled last. Afterwards the unit
                                is put back, whatever happened to the files:
                                every parameter that differs from the saved
                                current settings is sent again, one packet per
                                50 ms,
                                and the current settings are read and compared
                                (exit 1 naming the parameters that differ; the
                                backup, written before, is kept).
                                The unit's own values go back even where no
                                knob reaches them (a limiter threshold of
                                120); bytes that no command sets (reserved
                                bytes, the gate depth, the third byte of the
                                input triples) cannot be put back and are
                                listed. --current-only reads the current
                                settings alone, which recalls nothing
  restore --dir DIR [--modes LIST] [--current]
                                store DIR/modeNN.bin into the memories (all
                                ten, or LIST such as 1,3-5), read each back to
                                verify it (a recall, as in a backup), then put
                                the unit back to the settings it ran before,
                                or with --current to the backup's current.bin.
                                Every file is checked against DIR/SHA256SUMS
                                before the unit is touched; a damaged or
                                missing file is refused (exit 2, naming it).
                                A line on stderr names each memory as it is
                                written. The restored memories get their
                                names back from DIR/memory-names.json
  curve (--image FILE | --target T) (--input N | --output N) [--points N] [--csv]
                                print the equaliser response of input or
                                output N (1..8) as the panel draws it, from a
                                .bin or .toa file or the unit's current
                                settings: frequency in Hz and level in dB, one
                                point a line; N points from 20 Hz to 20 kHz
                                (default 300, the panel's own); --csv adds a
                                header line and separates with commas
  import-eq --output N [--largest] [--image IN --out OUT] FILE
                                fit the peaking filters and shelves of a
                                parametric-filter text file ("Filter 1: ON PK
                                Fc 125 Hz Gain -3.5 dB Q 2.50", decimal commas,
                                BW Oct and kHz as the programs write them, any
                                number of filters) onto the 15 bands of output
                                N, comparing responses, with spare bands while
                                they bring it closer: prints the bands, the
                                file line each stands for or "added", the
                                lines no band stands for ("not matched"), and
                                the largest and rms difference in dB from 20
                                Hz to 20 kHz. --largest makes the largest
                                difference small rather than the rms.
                                Other filter types, disabled filters and the
                                preamp are listed as skipped; a file with lines
                                that cannot be read is refused. With --image
                                IN --out OUT the bands go into a copy of IN
                                saved as OUT (.bin or .toa)
)";

namespace {

// Exit code for bad options, files that cannot be read or written, and damaged backups; a unit
// that fails to answer or to be put back gives 1 instead.
constexpr int kUsage = 2;
// Gap between put-back packets; sendPaced sends one packet each interval, then probes the link.
constexpr int kPaceMs = 50;

// Results go to stdout unprefixed, so they can be piped; complain and usage write to stderr with
// the program name.
void say(const QString& text) { std::fprintf(stdout, "%s\n", qPrintable(text)); }
void complain(const QString& text) { std::fprintf(stderr, "qr5530ctl: %s\n", qPrintable(text)); }

int usage(const QString& message) {
    std::fprintf(stderr, "qr5530ctl: %s\nTry 'qr5530ctl --help'.\n", qPrintable(message));
    return kUsage;
}

// Copies the image's device bytes into a QByteArray, the form the client and the files use.
QByteArray bytesOf(const ParameterImage& image) {
    const auto d = image.deviceImage();
    return QByteArray(reinterpret_cast<const char*>(d.data()), qsizetype(d.size()));
}

// Wraps the buffer without copying and always claims kDeviceImageSize bytes, so the caller must
// pass a buffer at least that long; every buffer here comes from a client read or a size-checked
// file.
DeviceImageSpan spanOf(const QByteArray& bytes) {
    return DeviceImageSpan(reinterpret_cast<const std::uint8_t*>(bytes.constData()), kDeviceImageSize);
}

// Builds a ParameterImage from raw device bytes; same length precondition as spanOf.
ParameterImage imageOf(const QByteArray& bytes) {
    ParameterImage image;
    image.setDeviceImage(spanOf(bytes));
    return image;
}

// A .bin of exactly 826 bytes, or a total preset over the factory defaults.
bool loadImage(const QString& path, ParameterImage* image, QString* error) {
    // The file name alone decides the format: a raw-image name must hold exactly kDeviceImageSize
    // bytes, and any other name is parsed as a total preset.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    // At most 4 MiB is read, which bounds memory on a wrong file; a raw image larger than that
    // still fails the size test.
    const QByteArray data = file.read(4 * 1024 * 1024);
    if (isRawImageName(path.toStdString())) {
        if (data.size() != qsizetype(kDeviceImageSize)) {
            *error = QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                         .arg(path).arg(file.size()).arg(kDeviceImageSize);
            return false;
        }
        *image = imageOf(data);
        return true;
    }
    // A preset that leaves parameters out keeps the factory values for them rather than leftovers
    // from *image.
    ParameterImage base;
    base.loadFactoryDefaults();
    PresetLoad load = loadTotalPreset(std::string_view(data.constData(), std::size_t(data.size())), base);
    if (!load.recognised) {
        *error = QStringLiteral("%1 is neither an 826-byte .bin image nor a total preset").arg(path);
        return false;
    }
    *image = load.image;
    return true;
}

// All files or none: every one is written in full to its temporary file
// before the first replaces an earlier one.
bool writeAll(const QList<std::pair<QString, QByteArray>>& files, QString* error) {
    // The save files are kept alive until every one is written, so none is committed while a later
    // one can still fail to write.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    for (const auto& [path, data] : files) {
        auto f = std::make_unique<QSaveFile>(path);
        // fsync pushes the data to disk before commit renames the file into place, so a crash does
        // not leave an empty file under the final name.
        if (!f->open(QIODevice::WriteOnly) || f->write(data) != data.size() || !f->flush() ||
            ::fsync(f->handle()) != 0) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, fileErrorText(*f, data.size()));
            return false; // the save files discard what they hold
        }
        saves.push_back(std::move(f));
    }
    // Commits only after every file was written and synced.
    for (auto& f : saves) {
        if (!f->commit()) {
            *error = QStringLiteral("cannot write %1: %2").arg(f->fileName(), fileErrorText(*f, 0));
            return false;
        }
    }
    return true;
}

// Renders a raw image as total-preset text, the .toa beside each .bin.
QByteArray presetText(const QByteArray& bytes) { return QByteArray::fromStdString(saveTotalPreset(imageOf(bytes))); }

// Takes a zero-based memory index and gives the one-based, two-digit file base: 0 gives "mode01",
// 9 gives "mode10".
QString modeBase(int m) { return QStringLiteral("mode%1").arg(m + 1, 2, 10, QLatin1Char('0')); }

// Runs the chain that start() begins until the client finishes.
int runClient(InstallerClient& client, const std::function<void()>& start) {
    // Stays 1 unless finished reports a code, so the return is a failure if the loop ends some
    // other way.
    int code = 1;
    bool finished = false;
    QEventLoop loop;
    // Failures go to stderr, success messages to stdout; an empty success message, as curve sends,
    // prints nothing.
    QObject::connect(&client, &InstallerClient::finished, &loop, [&](int c, const QString& message) {
        code = c;
        finished = true;
        if (c != 0)
            complain(message);
        else if (!message.isEmpty())
            say(message);
        loop.quit();
    });
    // start may finish the client before returning, for instance when the target cannot be opened;
    // the finished flag then skips the loop, which would otherwise wait for a signal already sent.
    start();
    if (!finished)
        loop.exec();
    return code;
}

// Progress lines go out only when stderr is a terminal, so logs and pipes get the results alone.
bool onTerminal() { return ::isatty(fileno(stderr)) == 1; }

// Parses a list such as "1,3-5" into a set of memory indexes as parseMode gives them; a duplicate
// or overlapping range adds nothing twice.
std::optional<QSet<int>> parseModes(const QString& text) {
    QSet<int> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        // A part with no dash gives one element, so front and back are the same number and the
        // range is that single memory; a part with two dashes is refused.
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        const auto lo = parseMode(ends.front());
        const auto hi = parseMode(ends.back());
        // A reversed range such as "5-3" is refused instead of being read as empty.
        if (!lo || !hi || *lo > *hi)
            return std::nullopt;
        for (int m = *lo; m <= *hi; ++m)
            out.insert(m);
    }
    return out;
}

// Three outcomes: nullopt when the option is absent, -1 when its value is not a number
// parsePositive accepts with the bound 8, otherwise the channel made zero-based, so "--output 1"
// gives 0.
std::optional<int> channelOption(const Invocation& inv, const QString& name) {
    if (!inv.has(name))
        return std::nullopt;
    const auto n = parsePositive(inv.value(name), 8);
    if (!n)
        return -1;
    return *n - 1;
}

// Clamps the step to 0..4 before indexing QLabels, so an out-of-range stored Q still prints a
// label instead of reading past the table.
QString qText(int step) { return QString::fromLatin1(scales::QLabels[std::size_t(std::clamp(step, 0, 4))].data()); }

// Prints one band as frequency text, gain and Q label; the gain is shown relative to kFlatEqGain,
// so a band stored at kFlatEqGain prints 0 and one three steps above prints 3.
QString bandText(const curves::EqCurve::Band& b) {
    return QStringLiteral("%1 %2 dB Q %3")
        .arg(QString::fromStdString(scales::bandFreqText(b.freq)))
        .arg(int{b.gain} - int{kFlatEqGain})
        .arg(qText(b.q));
}

} // namespace

// Returns the unit from the image it now runs (now) to an earlier image (before) by sending only
// the parameters whose commands differ, then reads the current settings to confirm. before and
// then are captured by value because the callbacks run after this function has returned; client is
// captured by reference and must outlive the chain, as the run functions' own clients do.
void putBack(InstallerClient& client, const QByteArray& now, const QByteArray& before,
             std::function<void()> then) {
    const PutBackPlan plan = planPutBack(spanOf(now), spanOf(before));
    // Bytes that no command can set are reported on stdout but do not fail the put-back.
    if (!plan.unsettableBytes.empty()) {
        QStringList offsets;
        for (int o : plan.unsettableBytes)
            offsets << QString::number(o);
        say(QStringLiteral("not put back (no command sets them): image bytes %1").arg(offsets.join(QLatin1String(", "))));
    }
    QList<QByteArray> packets;
    // Each payload is framed here so that sendPaced only has to write bytes.
    for (const Payload& p : plan.packets) {
        const Packet framed = framePacket(p);
        packets << QByteArray(reinterpret_cast<const char*>(framed.data()), qsizetype(framed.size()));
    }
    if (onTerminal())
        std::fprintf(stderr, "putting back %lld parameters\n", static_cast<long long>(packets.size()));
    // sendPaced ends with a link probe, so when this callback runs the unit has taken every packet
    // and the read below sees their effect.
    client.sendPaced(packets, kPaceMs, [&client, before, then] {
        client.read(kCurrentSettings, [&client, before, then](const QByteArray& after) {
            // Only parameters a command sets are compared; the unsettable bytes reported above
            // cannot cause a failure here.
            const auto differ = commandedDifferences(spanOf(after), spanOf(before));
            if (!differ.empty()) {
                QStringList names;
                for (const std::string& n : differ)
                    names << QString::fromStdString(n);
                client.fail(QStringLiteral("the unit was not put back; these parameters differ from before: %1")
                                .arg(names.join(QLatin1String(", "))));
                return;
            }
            then();
        });
    });
}

// Builds the text for a failed write; bytesWanted is what the write needed, with 4096 bytes of
// margin for file-system overhead.
QString fileErrorText(const QFileDevice& file, qint64 bytesWanted) {
    // A full file system shows as "Unknown error" in the file's own words.
    const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
    // For example, a write of 826 bytes with 4000 bytes free gives "No space left on device",
    // since 4000 is below 826 + 4096.
    if (storage.isValid() && storage.bytesAvailable() < bytesWanted + 4096)
        return QStringLiteral("No space left on device");
    const QString why = file.errorString();
    return why.isEmpty() ? QStringLiteral("Unknown error") : why;
}

namespace {

constexpr const char* kSums = "SHA256SUMS";
// The names the user gave the memories, kept on the computer.
constexpr const char* kNamesFile = "memory-names.json";

// QByteArray::toHex gives lower-case hex, the form sha256sum prints and the parsed sums are
// brought to.
QByteArray sha256(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex(); }

// The lines `sha256sum -c` reads: the hash, two blanks, the file's name.
QByteArray sumsOf(const QList<std::pair<QString, QByteArray>>& files) {
    QByteArray out;
    for (const auto& [path, data] : files)
        out += sha256(data) + "  " + QFileInfo(path).fileName().toUtf8() + '\n';
    return out;
}

// What a backup needs of its folder before the unit is touched: that a file
// can be created there and that the backup fits.
bool folderTakes(const QDir& dir, qint64 bytes, QString* error) {
    // A throwaway file proves that files can be created in the folder; QTemporaryFile removes it
    // when it goes out of scope.
    QTemporaryFile probe(dir.filePath(QStringLiteral(".qr5530ctl-XXXXXX")));
    if (!probe.open()) {
        *error = QStringLiteral("cannot write in %1: %2").arg(dir.path(), probe.errorString());
        return false;
    }
    const QStorageInfo storage(dir.absolutePath());
    // When the storage cannot be queried the space check is skipped and only the create test
    // counts.
    if (storage.isValid() && storage.bytesAvailable() < bytes) {
        *error = QStringLiteral("cannot write in %1: No space left on device").arg(dir.path());
        return false;
    }
    return true;
}

// How many elements with a command differ: the packets a put-back sends.
int differences(const QByteArray& a, const QByteArray& b) {
    return int(commandedDifferences(spanOf(a), spanOf(b)).size());
}

} // namespace

// The folder is created and checked before anything is read from the unit, because every memory
// read recalls that memory; failing after the reads would have changed the unit for nothing.
int runBackup(const Invocation& inv, const Target& target, int timeoutMs) {
    const QString dirName = inv.value(QStringLiteral("--dir"));
    QDir dir(dirName);
    if (!QDir().mkpath(dirName))
        return usage(QStringLiteral("cannot create the directory %1").arg(dirName));
    const bool currentOnly = inv.has(QStringLiteral("--current-only"));
    {
        // Eleven images with their presets and the sums, with room to spare.
        QString error;
        // 11 × 64 KiB is 720,896 bytes, far above eleven 826-byte images plus their preset texts,
        // names and sums.
        if (!folderTakes(dir, 11 * 64 * 1024, &error))
            return usage(error);
    }

    // The names are taken from this computer's store; a load problem is only reported, and the
    // backup goes on with whatever names loaded.
    const MemoryNames names;
    if (!names.loadProblem().isEmpty())
        complain(names.loadProblem());
    InstallerClient client(target, timeoutMs);
    QByteArray current;
    std::array<QByteArray, kMemories> memories;
    // Written as soon as everything is read: a put-back that fails after
    // that leaves a complete backup, not none. Empty when all is written.
    const auto save = [&]() -> QString {
        QList<std::pair<QString, QByteArray>> files;
        files << std::pair{dir.filePath(QStringLiteral("current.bin")), current}
              << std::pair{dir.filePath(QStringLiteral("current.toa")), presetText(current)};
        if (!currentOnly)
            for (int m = 0; m < kMemories; ++m)
                files << std::pair{dir.filePath(modeBase(m) + QStringLiteral(".bin")), memories[std::size_t(m)]}
                      << std::pair{dir.filePath(modeBase(m) + QStringLiteral(".toa")), presetText(memories[std::size_t(m)])};
        // The memories' names from this computer go with them.
        if (!currentOnly)
            files << std::pair{dir.filePath(QLatin1String(kNamesFile)),
                               MemoryNames::toBackupText(names.names({QString(), target.text}))};
        files << std::pair{dir.filePath(QLatin1String(kSums)), sumsOf(files)};
        QString error;
        // The result is not tested here: writeAll sets error only when it fails, so an empty error
        // means everything was written.
        writeAll(files, &error);
        return error;
    };
    // Every memory is read; then the one most like the current settings is
    // recalled once more, so that the put-back has the least to send.
    const auto finishBackup = [&] {
        // The last memory read is what the unit runs now, so it is the starting choice. Because
        // the test is strict, a tie keeps the earlier choice: with differences 5 for memory 10, 3
        // for memory 3 and 3 for memory 5, memory 3 is chosen.
        int closest = kMemories - 1;
        for (int m = 0; m < kMemories; ++m)
            if (differences(memories[std::size_t(m)], current) < differences(memories[std::size_t(closest)], current))
                closest = m;
        // Saving happens before the put-back so that a put-back failure still leaves a complete
        // backup; a save error is reported only once the unit has been put back.
        const auto putBackFrom = [&, closest] {
            // The unit runs a recalled memory whatever happens to the files.
            const QString error = save();
            if (error.isEmpty())
                say(QStringLiteral("saved the current settings and 10 memories in %1").arg(dirName));
            // The closest memory is what the unit runs once this point is reached, so the plan is
            // built from it towards the current settings.
            putBack(client, memories[std::size_t(closest)], current, [&client, error] {
                if (error.isEmpty())
                    client.succeed(QStringLiteral("put the unit back"));
                else
                    client.finish(kUsage, error + QStringLiteral(" (the unit was put back)"));
            });
        };
        // When the closest is the last memory read, the unit already runs it and no extra recall
        // is needed.
        if (closest == kMemories - 1) {
            putBackFrom();
            return;
        }
        // Reading a memory recalls it; the image read back is not needed, only the recall.
        client.read(closest, [&, putBackFrom](const QByteArray&) { putBackFrom(); });
    };
    // Reads memories 0 to kMemories-1 one at a time, each read starting the next from its
    // callback; the std::function lets the lambda call itself. Reaching kMemories moves on to
    // finishBackup.
    std::function<void(int)> readMemory = [&](int m) {
        if (m == kMemories) {
            finishBackup();
            return;
        }
        client.read(m, [&, m](const QByteArray& bytes) {
            memories[std::size_t(m)] = bytes;
            if (onTerminal())
                std::fprintf(stderr, "read mode %d of %d\n", m + 1, kMemories);
            readMemory(m + 1);
        });
    };
    return runClient(client, [&] {
        client.start([&] {
            // The current settings are read first, before any recall changes them; they are what
            // the put-back restores.
            client.read(kCurrentSettings, [&](const QByteArray& bytes) {
                current = bytes;
                // With --current-only nothing is recalled, so there is nothing to put back and the
                // chain ends after saving.
                if (currentOnly) {
                    const QString error = save();
                    if (error.isEmpty())
                        client.succeed(QStringLiteral("saved the current settings in %1").arg(dirName));
                    else
                        client.finish(kUsage, error);
                } else
                    readMemory(0);
            });
        });
    });
}

namespace {

// The sums SHA256SUMS lists, by file name.
std::optional<QMap<QString, QByteArray>> sumsOf(const QDir& dir, QString* error) {
    // Maps each listed file name to its lower-case hex sum; lines that are not a 64-character hash
    // followed by two blanks are ignored.
    const QString sumsPath = dir.filePath(QLatin1String(kSums));
    QFile sumsFile(sumsPath);
    if (!sumsFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2; without it the backup cannot be checked")
                     .arg(sumsPath, sumsFile.errorString());
        return std::nullopt;
    }
    QMap<QString, QByteArray> sums;
    for (const QByteArray& line : sumsFile.read(1024 * 1024).split('\n')) {
        // In the standard format the name starts right after the two blanks, at offset 66; a name
        // that itself contains two blanks still splits at the first pair.
        const qsizetype gap = line.indexOf("  ");
        if (gap == 64)
            sums.insert(QString::fromUtf8(line.mid(66)), line.left(64).toLower());
    }
    return sums;
}

// The memory names a backup keeps, when it keeps them (older backups do
// not): checked against SHA256SUMS as the images are.
std::optional<std::optional<MemoryNames::Set>> checkedNames(const QDir& dir, QString* error) {
    const auto sums = sumsOf(dir, error);
    if (!sums)
        return std::nullopt;
    const QString name = QLatin1String(kNamesFile);
    const QString path = dir.filePath(name);
    if (!sums->contains(name)) {
        if (QFile::exists(path)) {
            *error = QStringLiteral("%1 is not listed in %2").arg(path, dir.filePath(QLatin1String(kSums)));
            return std::nullopt;
        }
        return std::optional<MemoryNames::Set>{};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray data = file.read(1024 * 1024);
    if (sha256(data) != sums->value(name)) {
        *error = QStringLiteral("%1 is damaged: its SHA-256 sum differs from the one in %2")
                     .arg(path, dir.filePath(QLatin1String(kSums)));
        return std::nullopt;
    }
    // Parsed only after the sum matched, so the text read is the text that was saved.
    MemoryNames::Set names{};
    QString why;
    if (!MemoryNames::fromBackupText(data, &names, &why)) {
        *error = QStringLiteral("%1 cannot be read: %2").arg(path, why);
        return std::nullopt;
    }
    return std::optional<MemoryNames::Set>(names);
}

// The backup's files as SHA256SUMS lists them; nothing, with *error naming
// the file, when a file is missing, unreadable, of the wrong size or not
// what was saved.
std::optional<QMap<QString, QByteArray>> checkedFiles(const QDir& dir, const QStringList& names, QString* error) {
    // Every file is checked before any is used: a missing, unreadable, wrongly sized, unlisted or
    // altered file stops the whole restore.
    const QString sumsPath = dir.filePath(QLatin1String(kSums));
    const auto listed = sumsOf(dir, error);
    if (!listed)
        return std::nullopt;
    const QMap<QString, QByteArray>& sums = *listed;
    QMap<QString, QByteArray> out;
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return std::nullopt;
        }
        // One byte more than an image is read so that an overlong file shows as the wrong size; an
        // 827-byte file reads as 827, not as a truncated 826.
        const QByteArray data = file.read(qsizetype(kDeviceImageSize) + 1);
        if (data.size() != qsizetype(kDeviceImageSize)) {
            *error = QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                         .arg(path).arg(file.size()).arg(kDeviceImageSize);
            return std::nullopt;
        }
        if (!sums.contains(name)) {
            *error = QStringLiteral("%1 is not listed in %2").arg(path, sumsPath);
            return std::nullopt;
        }
        if (sha256(data) != sums.value(name)) {
            *error = QStringLiteral("%1 is damaged: its SHA-256 sum differs from the one in %2").arg(path, sumsPath);
            return std::nullopt;
        }
        out.insert(name, data);
    }
    return out;
}

} // namespace

// modes holds zero-based memory indexes, as the default list 0..kMemories-1 shows and modeBase
// turns into file names; the list is sorted so memories are written in ascending order.
int runRestore(const Invocation& inv, const Target& target, int timeoutMs) {
    const QDir dir(inv.value(QStringLiteral("--dir")));
    QList<int> modes;
    if (inv.has(QStringLiteral("--modes"))) {
        const auto set = parseModes(inv.value(QStringLiteral("--modes")));
        if (!set)
            return usage(QStringLiteral("--modes needs memory numbers 1..10 and ranges such as 1,3-5"));
        modes = set->values();
        std::sort(modes.begin(), modes.end());
    } else {
        for (int m = 0; m < kMemories; ++m)
            modes << m;
    }
    const bool toCurrent = inv.has(QStringLiteral("--current"));
    // Every file is read and checked before the unit is touched.
    QStringList names;
    for (int m : modes)
        names << modeBase(m) + QStringLiteral(".bin");
    if (toCurrent)
        names << QStringLiteral("current.bin");
    QString error;
    // All files, current.bin included when --current is given, are checked here, before the client
    // is created.
    const auto files = checkedFiles(dir, names, &error);
    if (!files)
        return usage(error);
    // Only entries for the chosen modes are filled; the rest stay empty and are never read.
    std::array<QByteArray, kMemories> images;
    for (int m : modes)
        images[std::size_t(m)] = files->value(modeBase(m) + QStringLiteral(".bin"));
    // The names file is checked too, so a damaged one stops the restore before the unit is
    // touched.
    const auto savedNames = checkedNames(dir, &error);
    if (!savedNames)
        return usage(error);

    InstallerClient client(target, timeoutMs);
    // before is the unit's settings at the start; last is the image the unit runs now, first those
    // settings, then each memory as it is read back.
    QByteArray before;
    QByteArray last;
    // Restores modes[i], then calls itself with i + 1 from the read-back callback; once i reaches
    // the end of the list, the put-back runs.
    std::function<void(int)> restoreAt = [&](int i) {
        if (i == modes.size()) {
            // Without --current the unit returns to the settings it ran before the restore began.
            const QByteArray wanted = toCurrent ? files->value(QStringLiteral("current.bin")) : before;
            putBack(client, last, wanted, [&] {
                // The restored memories get their names back on this computer.
                QString named;
                // Only the restored memories take their names from the backup; the names of
                // memories left alone are kept as they were on this computer.
                if (*savedNames) {
                    MemoryNames store;
                    const MemoryNames::Unit unit{QString(), target.text};
                    MemoryNames::Set set = store.names(unit);
                    for (int m : modes)
                        set[std::size_t(m)] = (**savedNames)[std::size_t(m)];
                    // A failure to save the names exits with kUsage after the memories themselves
                    // were restored and verified.
                    if (!store.setNames(unit, set)) {
                        client.finish(kUsage, store.saveProblem() + QStringLiteral(" (the memories were restored)"));
                        return;
                    }
                    named = QStringLiteral(" and their names");
                }
                client.succeed(QStringLiteral("restored and verified %1 memories%2").arg(modes.size()).arg(named));
            });
            return;
        }
        const int m = modes[i];
        // Said before the store, so that a stopped restore tells how far it got.
        std::fprintf(stderr, "writing mode %d (%s)\n", m + 1,
                     qPrintable(dir.filePath(modeBase(m) + QStringLiteral(".bin"))));
        // Store then read: the read recalls the memory and returns its bytes, which must equal the
        // file exactly.
        client.store(m, images[std::size_t(m)], [&, i, m] {
            client.read(m, [&, i, m](const QByteArray& back) {
                // Set before the comparison, so last is always the image the unit runs after the
                // recall.
                last = back;
                if (back != images[std::size_t(m)]) {
                    client.fail(QStringLiteral("mode %1 reads back different from %2").arg(m + 1).arg(
                        dir.filePath(modeBase(m) + QStringLiteral(".bin"))));
                    return;
                }
                std::fprintf(stderr, "restored mode %d\n", m + 1);
                restoreAt(i + 1);
            });
        });
    };
    return runClient(client, [&] {
        client.start([&] {
            client.read(kCurrentSettings, [&](const QByteArray& bytes) {
                before = bytes;
                last = bytes;
                restoreAt(0);
            });
        });
    });
}

// Works only with this computer's name store, never with the unit; a unit is known by --mac, by
// the target's text, or by both.
int runMemories(const Invocation& inv, const std::optional<Target>& target) {
    const QString mac = inv.value(QStringLiteral("--mac")).trimmed();
    if (!target && mac.isEmpty())
        return usage(QStringLiteral("memories needs --target or --mac to know the unit"));
    // --name N and a TEXT argument must come together; either alone is refused, and neither only
    // lists the names.
    if (inv.has(QStringLiteral("--name")) != !inv.arguments.isEmpty())
        return usage(QStringLiteral("memories takes --name N with the name as TEXT, or neither"));
    if (inv.has(QStringLiteral("--note")) && !inv.has(QStringLiteral("--name")))
        return usage(QStringLiteral("--note goes with --name N TEXT"));
    const MemoryNames::Unit unit{mac, target ? target->text : QString()};
    MemoryNames names;
    if (!names.loadProblem().isEmpty())
        complain(names.loadProblem());
    if (inv.has(QStringLiteral("--name"))) {
        const auto m = parseMode(inv.value(QStringLiteral("--name")));
        if (!m)
            return usage(QStringLiteral("--name needs a memory number from 1 to 10"));
        // Starts from the stored entry, so without --note the memory's existing note is kept.
        MemoryNames::Memory memory = names.memory(unit, *m);
        memory.name = inv.arguments.front();
        if (inv.has(QStringLiteral("--note")))
            memory.note = inv.value(QStringLiteral("--note"));
        if (!names.setMemory(unit, *m, memory)) {
            complain(names.saveProblem());
            return kUsage;
        }
    }
    const MemoryNames::Set set = names.names(unit);
    // Prints every memory, one-based, as number, name and note separated by tabs, after any change
    // was saved.
    for (int m = 0; m < MemoryNames::kMemories; ++m) {
        const MemoryNames::Memory& memory = set[std::size_t(m)];
        say(QStringLiteral("%1\t%2\t%3").arg(m + 1).arg(memory.name, memory.note));
    }
    return 0;
}

// Draws the response from a file or from the unit's current settings; exactly one source and
// exactly one of --input and --output must be given.
int runCurve(const Invocation& inv, const std::optional<Target>& target, int timeoutMs) {
    const bool fromImage = inv.has(QStringLiteral("--image"));
    if (fromImage == target.has_value())
        return usage(QStringLiteral("curve needs either --image or --target"));
    const auto in = channelOption(inv, QStringLiteral("--input"));
    const auto out = channelOption(inv, QStringLiteral("--output"));
    if (in.has_value() == out.has_value())
        return usage(QStringLiteral("curve needs either --input N or --output N"));
    const int ch = in ? *in : *out;
    // channelOption gives -1 for a value it cannot accept, which this check turns into a usage
    // error.
    if (ch < 0)
        return usage(QStringLiteral("%1 needs a channel from 1 to 8").arg(in ? QStringLiteral("--input") : QStringLiteral("--output")));
    int points = curves::kPlotPoints;
    if (inv.has(QStringLiteral("--points"))) {
        const auto p = parsePositive(inv.value(QStringLiteral("--points")), 100000);
        if (!p || *p < 2)
            return usage(QStringLiteral("--points needs a number from 2 to 100000"));
        points = *p;
    }
    const bool csv = inv.has(QStringLiteral("--csv"));

    const auto print = [&](const ParameterImage& image) {
        // The band count follows the side of the channel: kInEqBands for an input, kOutEqBands for
        // an output.
        curves::EqCurve curve(in ? kInEqBands : kOutEqBands);
        if (in)
            curve.recompute(curves::inEqBands(image, ch));
        else
            curve.recompute(curves::outEqBands(image, ch));
        if (csv)
            std::fputs("frequency_hz,level_db\n", stdout);
        const char* format = csv ? "%.2f,%.4f\n" : "%.2f %.4f\n";
        // The frequencies are log-spaced: f = 20 × 10^(3i/points), so i = points gives 20 kHz, and
        // with 300 points i = 1 gives about 20.47 Hz; the first point lies just above 20 Hz.
        for (int i = 1; i <= points; ++i) {
            // the panel's own points when their number is asked for; else
            // the same sections at other frequencies, 20 Hz to 20 kHz
            const double f = 20.0 * std::pow(10.0, 3.0 * i / points);
            double db = 0.0;
            // At the panel's own count the panel's precomputed sums are printed as they are; any
            // other count sums each section's response at the new frequency.
            if (points == curves::kPlotPoints) {
                db = static_cast<double>(curve.sums()[std::size_t(i)]);
            } else {
                for (const curves::Section& s : curve.rows())
                    db += curves::SectionResponseDb(f, s);
            }
            // Anything that would round to zero at four decimals prints as 0.0000.
            if (std::abs(db) < 0.00005)
                db = 0.0; // no "-0.0000"
            std::fprintf(stdout, format, f, db);
        }
    };
    // A file needs no connection; the client is only created for --target.
    if (fromImage) {
        ParameterImage image;
        QString error;
        if (!loadImage(inv.value(QStringLiteral("--image")), &image, &error))
            return usage(error);
        print(image);
        return 0;
    }
    InstallerClient client(*target, timeoutMs);
    return runClient(client, [&] {
        client.start([&] {
            client.read(kCurrentSettings, [&](const QByteArray& bytes) {
                print(imageOf(bytes));
                // An empty message makes runClient print nothing more, leaving stdout with only
                // the curve.
                client.succeed(QString());
            });
        });
    });
}

// Works offline: it parses the file, fits it onto output bands and prints the result; nothing is
// written unless --out is given.
int runImportEq(const Invocation& inv) {
    const auto out = channelOption(inv, QStringLiteral("--output"));
    // An absent option gives nullopt and an invalid one -1; both are refused.
    if (!out || *out < 0)
        return usage(QStringLiteral("--output needs a channel from 1 to 8"));
    if (inv.has(QStringLiteral("--image")) != inv.has(QStringLiteral("--out")))
        return usage(QStringLiteral("--image and --out go together"));
    const QString fileName = inv.arguments.value(0);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return usage(QStringLiteral("cannot read %1: %2").arg(fileName, file.errorString()));
    const QByteArray text = file.read(4 * 1024 * 1024);
    // Reads at most 4 MiB; the parser sorts lines into filters, skipped lines and lines it cannot
    // read.
    const curves::EqFile eq = curves::parseEqFile(std::string_view(text.constData(), std::size_t(text.size())));

    for (const curves::FileLine& l : eq.skipped)
        say(QStringLiteral("skipped %1").arg(QString::fromStdString(curves::describeLine(l))));
    // Skipped lines are only reported; lines that cannot be read make the file refused, each
    // listed on stderr before the summary.
    const curves::ImportRefusal refusal = curves::importRefusal(eq);
    if (!refusal.summary.empty()) {
        for (const std::string& l : refusal.lines)
            complain(QStringLiteral("%1 %2").arg(fileName, QString::fromStdString(l)));
        return usage(QStringLiteral("%1 %2").arg(fileName, QString::fromStdString(refusal.summary)));
    }

    ParameterImage image;
    // Factory defaults are the base unless --image gives one; the fit starts from that image's
    // current output bands.
    image.loadFactoryDefaults();
    if (inv.has(QStringLiteral("--image"))) {
        QString error;
        if (!loadImage(inv.value(QStringLiteral("--image")), &image, &error))
            return usage(error);
    }
    const int ch = *out;
    curves::FitOptions options;
    if (inv.has(QStringLiteral("--largest")))
        options.goal = curves::FitGoal::Largest;
    const auto fit = curves::fitEq(eq.filters, curves::outEqBands(image, ch), options);
    say(QStringLiteral("filters in the file: %1 (peaking %2, shelves %3)")
            .arg(eq.filters.size()).arg(eq.peakingCount()).arg(eq.shelfCount()));
    // the filters are in the file's order
    const auto lineOf = [&](int line) {
        const auto f = std::lower_bound(eq.filters.begin(), eq.filters.end(), line,
                                        [](const curves::FileFilter& x, int l) { return x.line < l; });
        return f != eq.filters.end() && f->line == line ? f : eq.filters.end();
    };
    const auto count = static_cast<std::size_t>(fit.fittedBands);
    for (std::size_t k = 0; k < count; ++k) {
        // A band whose line matches no filter was added by the fit to bring the curve closer.
        const auto f = lineOf(fit.lines[k]);
        if (f == eq.filters.end()) {
            say(QStringLiteral("band %1: %2   (added)").arg(k + 1).arg(bandText(fit.bands[k])));
            continue;
        }
        say(QStringLiteral("band %1: %2   (line %3: %4)")
                .arg(k + 1)
                .arg(bandText(fit.bands[k]))
                .arg(f->line)
                .arg(QString::fromStdString(curves::filterText(*f))));
    }
    // Bands past fittedBands are reported as flat.
    if (count < fit.bands.size())
        say(QStringLiteral("bands %1-%2: flat").arg(count + 1).arg(fit.bands.size()));
    for (const int line : fit.unmatchedLines)
        say(QStringLiteral("not matched: line %1: %2").arg(line).arg(QString::fromStdString(curves::filterText(*lineOf(line)))));
    say(QStringLiteral("largest difference: %1 dB, rms %2 dB (20 Hz to 20 kHz)")
            .arg(fit.largestDifferenceDb, 0, 'f', 2)
            .arg(fit.rmsDifferenceDb, 0, 'f', 2));

    if (inv.has(QStringLiteral("--out"))) {
        // Every band of the channel is written, flat ones included, so bands from the old image do
        // not survive past the fitted ones.
        for (int b = 0; b < kOutEqBands; ++b) {
            image.set(field::outEqFreq(ch, b), fit.bands[std::size_t(b)].freq);
            image.set(field::outEqGain(ch, b), fit.bands[std::size_t(b)].gain);
            image.set(field::outEqQ(ch, b), fit.bands[std::size_t(b)].q);
        }
        const QString outName = inv.value(QStringLiteral("--out"));
        // As in loadImage, the output name alone decides between raw image bytes and total-preset
        // text.
        const QByteArray data = isRawImageName(outName.toStdString()) ? bytesOf(image)
                                                                       : QByteArray::fromStdString(saveTotalPreset(image));
        QString error;
        if (!writeAll({{outName, data}}, &error))
            return usage(error);
        say(QStringLiteral("saved %1").arg(outName));
    }
    return 0;
}

} // namespace qr::ctl

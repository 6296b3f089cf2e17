#include "apps/ctl/BackupCommands.h"

#include "apps/ctl/BackupFolder.h"
#include "apps/ctl/CommandIo.h"
#include "apps/ctl/UnitConversation.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/PutBack.h"
#include "store/MemoryNames.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdio>

#include <unistd.h>

namespace qr::ctl {

const char* const kBackupHelp = R"(  backup --dir DIR [--current-only]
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
)";

namespace {

using backup::modeBase;

constexpr int kPaceMs = 50;

bool onTerminal() { return ::isatty(fileno(stderr)) == 1; }

std::optional<QSet<int>> parseModes(const QString& text) {
    QSet<int> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt;
        const auto lo = parseMode(ends.front());
        const auto hi = parseMode(ends.back());
        if (!lo || !hi || *lo > *hi)
            return std::nullopt;
        for (int m = *lo; m <= *hi; ++m)
            out.insert(m);
    }
    return out;
}

// How many elements with a command differ: the packets a put-back sends.
int differences(const QByteArray& a, const QByteArray& b) {
    return int(commandedDifferences(spanOf(a), spanOf(b)).size());
}

// A backup: the current settings, then every memory by recalling it, the
// closest memory recalled once more, the files written, the unit put back.
class BackupRun {
public:
    BackupRun(const QString& dirName, const Target& target, int timeoutMs, bool currentOnly)
        : dirName_(dirName), dir_(dirName), target_(target), currentOnly_(currentOnly), unit_(target, timeoutMs) {}

    int run() {
        if (!names_.loadProblem().isEmpty())
            complain(names_.loadProblem());
        return runConversation(unit_, [this] {
            unit_.start([this] { unit_.read(kCurrentSettings, [this](const QByteArray& b) { onCurrent(b); }); });
        });
    }

private:
    void onCurrent(const QByteArray& bytes) {
        current_ = bytes;
        if (!currentOnly_) {
            readMemory(0);
            return;
        }
        const QString error = save();
        if (error.isEmpty())
            unit_.succeed(QStringLiteral("saved the current settings in %1").arg(dirName_));
        else
            unit_.finish(kUsage, error);
    }

    void readMemory(int m) {
        if (m == kMemories) {
            recallClosest();
            return;
        }
        unit_.read(m, [this, m](const QByteArray& bytes) {
            memories_[std::size_t(m)] = bytes;
            if (onTerminal())
                std::fprintf(stderr, "read mode %d of %d\n", m + 1, kMemories);
            readMemory(m + 1);
        });
    }

    // Every memory is read; then the one most like the current settings is
    // recalled once more, so that the put-back has the least to send.
    void recallClosest() {
        int closest = kMemories - 1;
        for (int m = 0; m < kMemories; ++m)
            if (differences(memories_[std::size_t(m)], current_) < differences(memories_[std::size_t(closest)], current_))
                closest = m;
        if (closest == kMemories - 1) {
            saveAndPutBack(closest);
            return;
        }
        unit_.read(closest, [this, closest](const QByteArray&) { saveAndPutBack(closest); });
    }

    void saveAndPutBack(int closest) {
        // The unit runs a recalled memory whatever happens to the files.
        const QString error = save();
        if (error.isEmpty())
            say(QStringLiteral("saved the current settings and 10 memories in %1").arg(dirName_));
        putBack(unit_, memories_[std::size_t(closest)], current_, [this, error] {
            if (error.isEmpty())
                unit_.succeed(QStringLiteral("put the unit back"));
            else
                unit_.finish(kUsage, error + QStringLiteral(" (the unit was put back)"));
        });
    }

    // Written as soon as everything is read: a put-back that fails after
    // that leaves a complete backup, not none. Empty when all is written.
    QString save() const {
        QList<backup::File> files;
        files << backup::File{dir_.filePath(QStringLiteral("current.bin")), current_}
              << backup::File{dir_.filePath(QStringLiteral("current.toa")), presetText(current_)};
        if (!currentOnly_) {
            for (int m = 0; m < kMemories; ++m) {
                const QByteArray& image = memories_[std::size_t(m)];
                files << backup::File{dir_.filePath(modeBase(m) + QStringLiteral(".bin")), image}
                      << backup::File{dir_.filePath(modeBase(m) + QStringLiteral(".toa")), presetText(image)};
            }
            // The memories' names from this computer go with them.
            files << backup::File{dir_.filePath(QLatin1String(backup::kNamesFile)),
                                  MemoryNames::toBackupText(names_.names({QString(), target_.text}))};
        }
        files << backup::File{dir_.filePath(QLatin1String(backup::kSums)), backup::sumsOf(files)};
        QString error;
        writeAll(files, &error);
        return error;
    }

    QString dirName_;
    QDir dir_;
    Target target_;
    bool currentOnly_;
    const MemoryNames names_;
    UnitConversation unit_;
    QByteArray current_;
    std::array<QByteArray, kMemories> memories_;
};

// A restore: the current settings, then each memory stored and read back,
// the unit put back, the memories' names restored.
class RestoreRun {
public:
    RestoreRun(const QDir& dir, const Target& target, int timeoutMs, QList<int> modes,
               QMap<QString, QByteArray> files, std::optional<MemoryNames::Set> savedNames, bool toCurrent)
        : dir_(dir), target_(target), modes_(std::move(modes)), files_(std::move(files)),
          savedNames_(std::move(savedNames)), toCurrent_(toCurrent), unit_(target, timeoutMs) {}

    int run() {
        return runConversation(unit_, [this] {
            unit_.start([this] {
                unit_.read(kCurrentSettings, [this](const QByteArray& bytes) {
                    before_ = bytes;
                    last_ = bytes;
                    restoreAt(0);
                });
            });
        });
    }

private:
    QString imagePath(int m) const { return dir_.filePath(modeBase(m) + QStringLiteral(".bin")); }
    QByteArray image(int m) const { return files_.value(modeBase(m) + QStringLiteral(".bin")); }

    void restoreAt(int i) {
        if (i == modes_.size()) {
            const QByteArray wanted = toCurrent_ ? files_.value(QStringLiteral("current.bin")) : before_;
            putBack(unit_, last_, wanted, [this] { restoreNames(); });
            return;
        }
        const int m = modes_[i];
        // Said before the store, so that a stopped restore tells how far it got.
        std::fprintf(stderr, "writing mode %d (%s)\n", m + 1, qPrintable(imagePath(m)));
        unit_.store(m, image(m), [this, i, m] {
            unit_.read(m, [this, i, m](const QByteArray& back) {
                last_ = back;
                if (back != image(m)) {
                    unit_.fail(QStringLiteral("mode %1 reads back different from %2").arg(m + 1).arg(imagePath(m)));
                    return;
                }
                std::fprintf(stderr, "restored mode %d\n", m + 1);
                restoreAt(i + 1);
            });
        });
    }

    // The restored memories get their names back on this computer.
    void restoreNames() {
        QString named;
        if (savedNames_) {
            MemoryNames store;
            const MemoryNames::Unit who{QString(), target_.text};
            MemoryNames::Set set = store.names(who);
            for (int m : modes_)
                set[std::size_t(m)] = (*savedNames_)[std::size_t(m)];
            if (!store.setNames(who, set)) {
                unit_.finish(kUsage, store.saveProblem() + QStringLiteral(" (the memories were restored)"));
                return;
            }
            named = QStringLiteral(" and their names");
        }
        unit_.succeed(QStringLiteral("restored and verified %1 memories%2").arg(modes_.size()).arg(named));
    }

    QDir dir_;
    Target target_;
    QList<int> modes_;
    QMap<QString, QByteArray> files_;
    std::optional<MemoryNames::Set> savedNames_;
    bool toCurrent_;
    UnitConversation unit_;
    QByteArray before_;
    QByteArray last_;
};

} // namespace

void putBack(UnitConversation& unit, const QByteArray& now, const QByteArray& before, std::function<void()> then) {
    const PutBackPlan plan = planPutBack(spanOf(now), spanOf(before));
    if (!plan.unsettableBytes.empty()) {
        QStringList offsets;
        for (int o : plan.unsettableBytes)
            offsets << QString::number(o);
        say(QStringLiteral("not put back (no command sets them): image bytes %1").arg(offsets.join(QLatin1String(", "))));
    }
    QList<QByteArray> packets;
    for (const Payload& p : plan.packets) {
        const Packet framed = framePacket(p);
        packets << QByteArray(reinterpret_cast<const char*>(framed.data()), qsizetype(framed.size()));
    }
    if (onTerminal())
        std::fprintf(stderr, "putting back %lld parameters\n", static_cast<long long>(packets.size()));
    unit.sendPaced(packets, kPaceMs, [&unit, before, then] {
        unit.read(kCurrentSettings, [&unit, before, then](const QByteArray& after) {
            const auto differ = commandedDifferences(spanOf(after), spanOf(before));
            if (!differ.empty()) {
                QStringList names;
                for (const std::string& n : differ)
                    names << QString::fromStdString(n);
                unit.fail(QStringLiteral("the unit was not put back; these parameters differ from before: %1")
                              .arg(names.join(QLatin1String(", "))));
                return;
            }
            then();
        });
    });
}

int runBackup(const Invocation& inv, const Target& target, int timeoutMs) {
    const QString dirName = inv.value(QStringLiteral("--dir"));
    if (!QDir().mkpath(dirName))
        return usage(QStringLiteral("cannot create the directory %1").arg(dirName));
    // Eleven images with their presets and the sums, with room to spare.
    QString error;
    if (!backup::folderTakes(QDir(dirName), 11 * 64 * 1024, &error))
        return usage(error);
    BackupRun run(dirName, target, timeoutMs, inv.has(QStringLiteral("--current-only")));
    return run.run();
}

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
    const auto files = backup::checkedFiles(dir, names, &error);
    if (!files)
        return usage(error);
    const auto savedNames = backup::checkedNames(dir, &error);
    if (!savedNames)
        return usage(error);
    RestoreRun run(dir, target, timeoutMs, modes, *files, *savedNames, toCurrent);
    return run.run();
}

} // namespace qr::ctl

/*
 * Carries out the backup, the restore and the put-back from a file against one unit. BackupRun and
 * RestoreRun drive an asynchronous UnitConversation through chained callbacks: each read or store
 * callback starts the next step. runConversation blocks in an event loop until finish, succeed or
 * fail ends the chain. The PutBackGuard is given the first reading of the current settings through
 * keep, is told through recalling or storing before each step, and ends each run with putBack and
 * finish. runBackup and runRestore check the options, the folder and every file before the unit is
 * contacted.
 */
#include "apps/ctl/BackupCommands.h"

#include "apps/ctl/BackupFolder.h"
#include "apps/ctl/CommandIo.h"
#include "apps/ctl/PresetCommands.h"
#include "apps/ctl/PutBackGuard.h"
#include "apps/ctl/UnitConversation.h"
#include "core/protocol/Catalogue.h"
#include "core/protocol/PutBack.h"
#include "store/MemoryNames.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdio>

namespace qr::ctl {

// Help text for the backup and restore forms. The option combinations it lists are the ones
// runRestore accepts, and the exit status 2 it names is kUsage.
const char* const kBackupHelp = R"(  backup --dir DIR [--current-only]
                                save the current settings and all ten
                                memories as DIR/current.toa, DIR/mode01.toa
                                .. DIR/mode10.toa, each with a raw .bin beside
                                it, the memories' names kept on this computer
                                (DIR/memory-names.json) and DIR/SHA256SUMS
                                (sha256sum -c reads it). DIR/current.bin and
                                .toa are written before the first recall, the
                                rest once all were read; nothing is read
                                unless DIR can be written (a file in the way
                                that is not a regular file is refused).
                                Reading a memory is a recall: the unit runs
                                each memory in turn (audible on a live
                                system; a line on stderr names each); the
                                memory most like the current settings is
                                recalled last. Afterwards the unit is put
                                back, whatever happened to the files: every
                                parameter that differs from the saved
                                current settings is sent again, one packet
                                per 50 ms, and the current settings are read
                                and compared (exit 1 naming the parameters
                                that differ; the backup, written before, is
                                kept). The unit's own values go back even
                                where no knob reaches them (a limiter
                                threshold of 120); bytes that no command sets
                                (reserved bytes, the gate depth, the third
                                byte of the input triples) cannot be put back
                                and are listed. --current-only reads the
                                current settings alone, which recalls nothing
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
  restore --current --from FILE
                                put the unit back to the settings in FILE (a
                                raw 826-byte image, such as the put-back file
                                a stopped run names, or a backup's
                                current.bin): every parameter that differs is
                                sent and the result read and compared; no
                                memory is touched. Run it again if it stops
)";

namespace {

using backup::modeBase;

// A progress line on standard error, terminal or not.
void progress(const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); }

// Turns text such as "1,3-5" into a set of memory indices. A part without '-' gives the same lo
// and hi, so "4" yields one index, and duplicates such as "1,1-2" collapse in the set.
std::optional<QSet<int>> parseModes(const QString& text) {
    QSet<int> out;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        // A part with two dashes, such as "1-2-3", makes the whole list invalid.
        if (ends.size() > 2)
            return std::nullopt;
        const auto lo = parseMode(ends.front());
        const auto hi = parseMode(ends.back());
        // A part parseMode rejects, or a reversed range such as "5-3", also invalidates the whole
        // list.
        if (!lo || !hi || *lo > *hi)
            return std::nullopt;
        // The range is inclusive, so "3-5" inserts three indices.
        for (int m = *lo; m <= *hi; ++m)
            out.insert(m);
    }
    return out;
}

// How many elements with a command differ: the packets a put-back sends.
int differences(const QByteArray& a, const QByteArray& b) {
    // Both arrays pass through spanOf, so each must hold at least kDeviceImageSize bytes.
    return int(commandedDifferences(spanOf(a), spanOf(b)).size());
}

// A backup: the current settings (saved at once), then every memory by
// recalling it, the files written, the closest memory recalled once more,
// the unit put back.
class BackupRun {
public:
    // guard_ is built from unit_, which works only because unit_ is declared before guard_;
    // swapping the two fields would hand the guard an unconstructed conversation.
    BackupRun(const QString& dirName, const Target& target, int timeoutMs, bool currentOnly, SignalWatch& watch)
        : dirName_(dirName), dir_(dirName), target_(target), currentOnly_(currentOnly), unit_(target, timeoutMs),
          guard_(unit_, watch) {}

    int run() {
        // A names file that fails to load is only reported. The backup goes on and writes whatever
        // names_ returns.
        if (!names_.loadProblem().isEmpty())
            complain(names_.loadProblem());
        return runConversation(unit_, [this] {
            // The conversation's first request is the current settings, so onCurrent saves them
            // before any memory is recalled.
            unit_.start([this] { unit_.read(kCurrentSettings, [this](const QByteArray& b) { onCurrent(b); }); });
        });
    }

private:
    // The order matters. The current files are saved first, then current-only mode stops, then the
    // guard keeps the settings, and only then do recalls begin.
    void onCurrent(const QByteArray& bytes) {
        current_ = bytes;
        // The live settings are on disk before anything is recalled.
        QString error;
        if (!saveCurrent(&error)) {
            // A failed save ends the run with kUsage before the guard has kept anything or the
            // unit has been recalled.
            unit_.finish(kUsage, error + QStringLiteral("; nothing was recalled"));
            return;
        }
        if (currentOnly_) {
            // In current-only mode only SHA256SUMS is added. sumsFile({}) covers just current.bin
            // and current.toa, which were already written.
            writeAll({sumsFile({})}, &error);
            if (error.isEmpty())
                unit_.succeed(QStringLiteral("saved the current settings in %1").arg(dirName_));
            else
                unit_.finish(kUsage, error);
            return;
        }
        // keep is reached only when memories will be recalled. It receives the settings the
        // put-back must return to.
        if (!guard_.keep(current_, &error)) {
            unit_.finish(kUsage, error);
            return;
        }
        // Starts the recall chain at memory 0; each read's callback asks for the next, so reads
        // never overlap.
        readMemory(0);
    }

    void readMemory(int m) {
        // After memory kMemories-1 has been read, the chain goes to saving instead of another
        // read.
        if (m == kMemories) {
            saveAll();
            return;
        }
        progress(QStringLiteral("recalling mode %1 of %2").arg(m + 1).arg(kMemories));
        // The guard is told which memory the unit is about to run before the read that recalls it.
        guard_.recalling(m);
        unit_.read(m, [this, m](const QByteArray& bytes) {
            memories_[std::size_t(m)] = bytes;
            readMemory(m + 1);
        });
    }

    // Everything is read: the backup is written before the unit goes
    // back, so that a put-back that fails leaves a complete backup.
    void saveAll() {
        // Builds 21 files (ten images, ten presets, the names file), then appends SHA256SUMS
        // covering those and the two current files.
        QList<backup::File> files = memoryFiles();
        files << sumsFile(files);
        QString error;
        if (writeAll(files, &error))
            say(QStringLiteral("saved the current settings and 10 memories in %1").arg(dirName_));
        // A write error is kept rather than ending the run, so the unit is still put back. The
        // error is reported at the end with kUsage.
        saveError_ = error;
        recallClosest();
    }

    // The memory most like the current settings is recalled once more, so
    // that the put-back has the least to send.
    void recallClosest() {
        // Starts from the memory read last, which the unit already runs. The strict < keeps it on
        // a tie. For example, if memories 3 and 10 both differ in 5 commanded elements and none
        // differs in fewer, no extra recall happens.
        int closest = kMemories - 1;
        for (int m = 0; m < kMemories; ++m)
            if (differences(memories_[std::size_t(m)], current_) < differences(memories_[std::size_t(closest)], current_))
                closest = m;
        // No recall is needed when the unit already runs the closest memory.
        if (closest == kMemories - 1) {
            putBack(closest);
            return;
        }
        progress(QStringLiteral("recalling mode %1 again, the closest to the live settings").arg(closest + 1));
        guard_.recalling(closest);
        // The read serves only as a recall. Its bytes are ignored because memories_ already holds
        // them.
        unit_.read(closest, [this, closest](const QByteArray&) { putBack(closest); });
    }

    void putBack(int closest) {
        // The unit runs a recalled memory whatever happened to the files.
        guard_.putBack(memories_[std::size_t(closest)], current_, [this] {
            if (saveError_.isEmpty())
                guard_.finish(0, QStringLiteral("put the unit back"));
            else
                guard_.finish(kUsage, saveError_ + QStringLiteral(" (the unit was put back)"));
        });
    }

    bool saveCurrent(QString* error) const {
        // Both current files go through one writeAll, so neither replaces an earlier file unless
        // both were written.
        if (!writeAll({{path(QStringLiteral("current.bin")), current_},
                       {path(QStringLiteral("current.toa")), presetText(current_)}},
                      error))
            return false;
        progress(QStringLiteral("saved the current settings in %1").arg(path(QStringLiteral("current.bin"))));
        return true;
    }

    QList<backup::File> memoryFiles() const {
        QList<backup::File> files;
        for (int m = 0; m < kMemories; ++m) {
            const QByteArray& image = memories_[std::size_t(m)];
            // Each memory gives a raw image and its total preset, named by modeBase, for example
            // mode03.bin and mode03.toa for index 2.
            files << backup::File{path(modeBase(m) + QStringLiteral(".bin")), image}
                  << backup::File{path(modeBase(m) + QStringLiteral(".toa")), presetText(image)};
        }
        // The memories' names from this computer go with them.
        files << backup::File{path(QLatin1String(backup::kNamesFile)),
                              MemoryNames::toBackupText(names_.names({QString(), target_.text}))};
        return files;
    }

    // SHA256SUMS of the current settings and the given files.
    backup::File sumsFile(QList<backup::File> files) const {
        // Prepending current.toa and then current.bin puts current.bin first and current.toa
        // second in SHA256SUMS.
        files.prepend({path(QStringLiteral("current.toa")), presetText(current_)});
        files.prepend({path(QStringLiteral("current.bin")), current_});
        // sumsOf keeps only file names from these paths, so SHA256SUMS lists bare names relative
        // to the folder.
        return {path(QLatin1String(backup::kSums)), backup::sumsOf(files)};
    }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The directory as the user gave it, used only in messages; dir_ joins file names onto it.
    QString dirName_;
    QDir dir_;
    Target target_;
    bool currentOnly_;
    // Loaded when the run is constructed; run() reports its load problem.
    const MemoryNames names_;
    UnitConversation unit_;
    PutBackGuard guard_;
    // Empty until the first read; written by onCurrent before any recall.
    QByteArray current_;
    // Indexed by memory index; filled in order by readMemory.
    std::array<QByteArray, kMemories> memories_;
    // Empty unless writing the memory files failed; decides the final exit status.
    QString saveError_;
};

// A restore: the current settings kept, then each memory stored and read
// back, the unit put back, the memories' names restored.
class RestoreRun {
public:
    // files holds images already checked against SHA256SUMS, keyed by bare name. savedNames is
    // empty when the backup has no names file.
    RestoreRun(const QDir& dir, const Target& target, int timeoutMs, QList<int> modes, QMap<QString, QByteArray> files,
               std::optional<MemoryNames::Set> savedNames, bool toCurrent, SignalWatch& watch)
        : dir_(dir), target_(target), modes_(std::move(modes)), files_(std::move(files)),
          savedNames_(std::move(savedNames)), toCurrent_(toCurrent), unit_(target, timeoutMs), guard_(unit_, watch) {}

    int run() {
        return runConversation(unit_, [this] {
            unit_.start([this] {
                // The current settings are read and kept before any store. This gives the put-back
                // a target even when --current is not given.
                unit_.read(kCurrentSettings, [this](const QByteArray& bytes) {
                    QString error;
                    if (!guard_.keep(bytes, &error)) {
                        unit_.finish(kUsage, error);
                        return;
                    }
                    // before_ is the default put-back target, and last_ tracks what the unit runs.
                    // Both start as the live settings.
                    before_ = bytes;
                    last_ = bytes;
                    restoreAt(0);
                });
            });
        });
    }

private:
    QString imagePath(int m) const { return dir_.filePath(modeBase(m) + QStringLiteral(".bin")); }
    // Looks up the checked image by bare name. runRestore read one for every index in modes_, so
    // the lookup finds it.
    QByteArray image(int m) const { return files_.value(modeBase(m) + QStringLiteral(".bin")); }

    // Walks modes_, sorted ascending, one store and read-back at a time. Reaching the end turns to
    // the put-back.
    void restoreAt(int i) {
        if (i == modes_.size()) {
            // With --current the target is the backup's current.bin, which runRestore added to the
            // checked files only in that case.
            const QByteArray wanted = toCurrent_ ? files_.value(QStringLiteral("current.bin")) : before_;
            // The put-back starts from last_, the memory the unit ran last. Names are restored
            // only after it completes.
            guard_.putBack(last_, wanted, [this] { restoreNames(); });
            return;
        }
        const int m = modes_[i];
        // Said before the store, so that a stopped restore tells how far it got.
        progress(QStringLiteral("writing mode %1 (%2)").arg(m + 1).arg(imagePath(m)));
        // The guard hears of the store before it happens, and of the recall before the read-back.
        guard_.storing(m);
        unit_.store(m, image(m), [this, i, m] {
            guard_.recalling(m);
            unit_.read(m, [this, i, m](const QByteArray& back) {
                // last_ is updated before the comparison, so it holds what the unit runs whether
                // or not the image matched.
                last_ = back;
                // The comparison is byte for byte. Any difference stops the restore, and later
                // memories in modes_ are not stored.
                if (back != image(m)) {
                    unit_.fail(QStringLiteral("mode %1 reads back different from %2").arg(m + 1).arg(imagePath(m)));
                    return;
                }
                progress(QStringLiteral("restored mode %1").arg(m + 1));
                restoreAt(i + 1);
            });
        });
    }

    // The restored memories get their names back on this computer.
    void restoreNames() {
        // Names are saved only for the memories in modes_, and only when the backup carried a
        // names file.
        QString named;
        if (savedNames_) {
            MemoryNames store;
            if (!store.setMemories({QString(), target_.text}, modes_, *savedNames_)) {
                // The memories are already stored and put back, so a names failure is reported
                // with kUsage while saying the memories were restored.
                guard_.finish(kUsage, store.saveProblem() + QStringLiteral(" (the memories were restored)"));
                return;
            }
            named = QStringLiteral(" and their names");
        }
        // For example, modes 1,3-5 with a names file give "restored and verified 4 memories and
        // their names".
        guard_.finish(0, QStringLiteral("restored and verified %1 memories%2").arg(modes_.size()).arg(named));
    }

    QDir dir_;
    Target target_;
    QList<int> modes_;
    QMap<QString, QByteArray> files_;
    std::optional<MemoryNames::Set> savedNames_;
    bool toCurrent_;
    UnitConversation unit_;
    PutBackGuard guard_;
    QByteArray before_;
    QByteArray last_;
};

// restore --current --from FILE: the unit put back to the settings in FILE.
int runPutBackFrom(const QString& file, const Target& target, int timeoutMs, SignalWatch& watch) {
    QString error;
    const auto settings = readRegularFile(file, qint64(kDeviceImageSize), &error);
    if (!settings)
        return refuse(error);
    // The message reports the file's size on disk from QFileInfo, not the number of bytes read.
    if (settings->size() != qsizetype(kDeviceImageSize))
        return refuse(QStringLiteral("%1 holds %2 bytes; a parameter image has exactly %3")
                          .arg(file)
                          .arg(QFileInfo(file).size())
                          .arg(kDeviceImageSize));
    UnitConversation unit(target, timeoutMs);
    PutBackGuard guard(unit, watch);
    guard.keepFrom(file, *settings);
    // The lambdas capture locals by reference. This holds only because runConversation does not
    // return until the conversation finishes, so unit, guard and settings outlive every callback.
    return runConversation(unit, [&] {
        unit.start([&] {
            unit.read(kCurrentSettings, [&](const QByteArray& now) {
                // now is what the unit runs; the file's settings are the target, so only the
                // differing parameters are sent.
                guard.putBack(now, *settings, [&] {
                    guard.finish(0, QStringLiteral("put the unit back to the settings in %1").arg(file));
                });
            });
        });
    });
}

} // namespace

int runBackup(const Invocation& inv, const Target& target, int timeoutMs, SignalWatch& watch) {
    const QString dirName = inv.value(QStringLiteral("--dir"));
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(dirName))
        return refuse(QStringLiteral("cannot create the directory %1").arg(dirName));
    const QDir dir(dirName);
    // Eleven images with their presets and the sums, with room to spare.
    QString error;
    // Asks for 11 × 64 × 1024 = 720,896 free bytes, far more than eleven 826-byte images and their
    // presets need.
    if (!backup::folderTakes(dir, 11 * 64 * 1024, &error))
        return refuse(error);
    // Nothing in the folder is replaced that is not a regular file.
    for (const QString& name : backup::fileNames())
        if (!outputAllowed(dir.filePath(name), &error))
            return refuse(error);
    BackupRun run(dirName, target, timeoutMs, inv.has(QStringLiteral("--current-only")), watch);
    return run.run();
}

int runRestore(const Invocation& inv, const Target& target, int timeoutMs, SignalWatch& watch) {
    const bool toCurrent = inv.has(QStringLiteral("--current"));
    if (inv.has(QStringLiteral("--from"))) {
        // --from is accepted only with --current and without --dir or --modes.
        if (!toCurrent || inv.has(QStringLiteral("--dir")) || inv.has(QStringLiteral("--modes")))
            return usage(QStringLiteral("restore --from FILE goes with --current alone"));
        return runPutBackFrom(inv.value(QStringLiteral("--from")), target, timeoutMs, watch);
    }
    if (!inv.has(QStringLiteral("--dir")))
        return usage(QStringLiteral("restore needs --dir DIR, or --current --from FILE"));
    const QDir dir(inv.value(QStringLiteral("--dir")));
    QList<int> modes;
    if (inv.has(QStringLiteral("--modes"))) {
        const auto set = parseModes(inv.value(QStringLiteral("--modes")));
        if (!set)
            return usage(QStringLiteral("--modes needs memory numbers 1..10 and ranges such as 1,3-5"));
        // A QSet has no order, so the indices are sorted and memories are restored in ascending
        // order.
        modes = set->values();
        std::sort(modes.begin(), modes.end());
    } else {
        for (int m = 0; m < kMemories; ++m)
            modes << m;
    }
    // Every file is read and checked before the unit is touched.
    QStringList names;
    // Only the chosen memories' images are read and checked, so a backup missing an unchosen image
    // can still restore the others.
    for (int m : modes)
        names << modeBase(m) + QStringLiteral(".bin");
    if (toCurrent)
        names << QStringLiteral("current.bin");
    QString error;
    // The map is keyed by the same bare names image(m) looks up.
    const auto files = backup::checkedFiles(dir, names, &error);
    if (!files)
        return refuse(error);
    // An outer empty value means the names check failed. An inner empty value means the backup has
    // no names file, and the restore goes ahead without names.
    const auto savedNames = backup::checkedNames(dir, &error);
    if (!savedNames)
        return refuse(error);
    RestoreRun run(dir, target, timeoutMs, modes, *files, *savedNames, toCurrent, watch);
    return run.run();
}

} // namespace qr::ctl

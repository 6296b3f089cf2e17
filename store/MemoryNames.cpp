/*
 * Keeps the names and notes of each unit's ten memories in one JSON file that several programs may
 * write. Lookups go through refresh(), which compares the file's inode, size and modification time
 * with the last ones seen and parses the file only when they differ. A file that fails to parse
 * leaves an empty cache and a loadProblem_ text. Each change goes through save(), which takes a
 * lock file, rereads the file, changes one unit's entry, replaces the whole file and then updates
 * the cache and stamp so that its own write is not read back.
 */
#include "store/MemoryNames.h"

#include "link/LinkSession.h"
#include "link/LinkTarget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace qr {

namespace {

const QString kFormat = QStringLiteral("qr5530-memory-names");
constexpr int kVersion = 1;
// Ten names and notes of a few dozen units fit many times over.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
// Writers hold the lock for a few milliseconds; one that holds it longer
// is stuck.
constexpr int kLockWaitMs = 10000;

// Lists only memories with a name or a note, under their 1-based mode, and writes a note only when
// it is not empty. A set whose first memory alone is named "Warm" gives
// [{"mode":1,"name":"Warm"}].
QJsonArray memoriesJson(const MemoryNames::Set& names) {
    QJsonArray out;
    for (int m = 0; m < MemoryNames::kMemories; ++m) {
        const MemoryNames::Memory& mem = names[std::size_t(m)];
        if (mem.name.isEmpty() && mem.note.isEmpty())
            continue;
        QJsonObject o;
        o.insert(QStringLiteral("mode"), m + 1);
        o.insert(QStringLiteral("name"), mem.name);
        if (!mem.note.isEmpty())
            o.insert(QStringLiteral("note"), mem.note);
        out.append(o);
    }
    return out;
}

// The memories of a set as the file lists them; false with *error naming
// what is wrong.
bool readMemories(const QJsonValue& value, MemoryNames::Set* names, QString* error) {
    if (!value.isArray()) {
        *error = QCoreApplication::translate("MemoryNames", "\"memories\" is not a list");
        return false;
    }
    // The set is built locally and copied to *names only after every element passes, so a failed
    // read leaves *names unchanged. Modes the list leaves out read as empty, and a mode listed
    // twice keeps its last entry.
    MemoryNames::Set out{};
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonValue mode = o.value(QStringLiteral("mode"));
        const int m = mode.toInt(0);
        // A mode must be a JSON number equal to its int value and from 1 to 10. A fraction, a
        // text, a missing mode or an element that is not an object refuses the whole set.
        if (!v.isObject() || !mode.isDouble() || mode.toDouble() != m || m < 1 || m > MemoryNames::kMemories) {
            *error = QCoreApplication::translate("MemoryNames", "a memory has no mode number from 1 to 10");
            return false;
        }
        const QJsonValue name = o.value(QStringLiteral("name"));
        const QJsonValue note = o.value(QStringLiteral("note"));
        // A missing name or note reads as empty text; a value of any other type that is not a
        // string refuses the set.
        if (!(name.isString() || name.isUndefined()) || !(note.isString() || note.isUndefined())) {
            *error = QCoreApplication::translate("MemoryNames", "the name or note of mode %1 is not text").arg(m);
            return false;
        }
        out[std::size_t(m - 1)] = {name.toString(), note.toString()};
    }
    *names = out;
    return true;
}

// Checks, in order, that the text parses, that the top level is an object whose "format" is
// kFormat and that "version" is kVersion; a missing version reads as -1 and fails. The file and a
// backup text share these checks.
bool readDocument(const QByteArray& text, QJsonObject* root, QString* error) {
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = QCoreApplication::translate("MemoryNames", "not readable at character %1: %2").arg(parse.offset).arg(parse.errorString());
        return false;
    }
    *root = doc.object();
    if (!doc.isObject() || root->value(QStringLiteral("format")).toString() != kFormat) {
        *error = QCoreApplication::translate("MemoryNames", "not a file of memory names");
        return false;
    }
    if (root->value(QStringLiteral("version")).toInt(-1) != kVersion) {
        *error = QCoreApplication::translate("MemoryNames", "a version this program does not know");
        return false;
    }
    return true;
}

} // namespace

QString MemoryNames::defaultPath() {
    // The panel's own configuration folder, whichever program asks.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/qr5530-panel/memory-names.json");
}

// An empty key means the text names neither a network unit nor a serial one; known(), find() and
// entryFor() all treat it as no target.
QString MemoryNames::targetKey(const QString& target) {
    const LinkTarget t = LinkTarget::parse(target.trimmed(), kDefaultTcpPort);
    switch (t.kind) {
    case LinkTarget::Kind::Network: return t.host + QLatin1Char(':') + QString::number(t.tcpPort);
    case LinkTarget::Kind::Serial: return t.port;
    default: return {}; // no unit there
    }
}

MemoryNames::MemoryNames(QString path) : path_(std::move(path)) { refresh(); }

// Another writer's save renames a new file into place, which gives it a new inode, so a change is
// seen even when size and time match. A failing stat, as for a missing file, gives the default
// stamp.
MemoryNames::Stamp MemoryNames::stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool MemoryNames::read(std::vector<Entry>* entries, QString* why) const {
    entries->clear();
    QFile file(path_);
    if (!file.exists())
        return true;
    if (!QFileInfo(path_).isFile()) {
        *why = QCoreApplication::translate("MemoryNames", "it is not a regular file");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    if (file.size() > kLargestFile) {
        *why = QCoreApplication::translate("MemoryNames", "it is larger than %1 bytes").arg(kLargestFile);
        return false;
    }
    QJsonObject root;
    if (!readDocument(file.read(kLargestFile + 1), &root, why))
        return false;
    const QJsonValue units = root.value(QStringLiteral("units"));
    if (!units.isArray()) {
        *why = QCoreApplication::translate("MemoryNames", "\"units\" is not a list");
        return false;
    }
    for (const QJsonValue& u : units.toArray()) {
        const QJsonObject o = u.toObject();
        Entry e;
        e.mac = o.value(QStringLiteral("mac")).toString();
        e.target = o.value(QStringLiteral("target")).toString();
        if (!u.isObject() || (e.mac.isEmpty() && e.target.isEmpty())) {
            *why = QCoreApplication::translate("MemoryNames", "a unit has neither a MAC nor a target");
            return false;
        }
        if (!readMemories(o.value(QStringLiteral("memories")), &e.names, why))
            return false;
        entries->push_back(std::move(e));
    }
    return true;
}

// The new stamp is stored before the read, so a file that failed stays ignored, with the same
// loadProblem_, until it changes on disk. An unchanged file costs one stat.
void MemoryNames::refresh() const {
    const Stamp now = stampOf(path_);
    if (now == stamp_)
        return;
    stamp_ = now;
    loadProblem_.clear();
    QString why;
    if (!read(&entries_, &why)) {
        entries_.clear();
        loadProblem_ = QCoreApplication::translate("MemoryNames",
                                                   "The memory names in %1 are ignored: %2. The file is kept beside it "
                                                   "under a dated name ending in .broken when a name is next saved.")
                           .arg(path_, why);
    }
}

QString MemoryNames::loadProblem() const {
    refresh();
    return loadProblem_;
}

bool MemoryNames::known(const Unit& unit) { return !unit.mac.isEmpty() || !targetKey(unit.target).isEmpty(); }

QString MemoryNames::refusal(const Memory& memory) {
    const auto check = [](const QString& text, int longest, const char* what) -> QString {
        for (const QChar c : text) {
            // C0 and C1 controls and DEL: line breaks, tabs, terminal escapes.
            const QChar::Category k = c.category();
            // The line and paragraph separators count too: they break a line without being in the
            // control category.
            if (k == QChar::Other_Control || k == QChar::Separator_Line || k == QChar::Separator_Paragraph)
                return QCoreApplication::translate("MemoryNames", "a %1 cannot hold a control character such as a "
                                                                  "line break, a tab or an escape")
                    .arg(QCoreApplication::translate("MemoryNames", what));
        }
        // Length counts code points, not UTF-16 units: 64 characters outside the BMP are 128
        // QChars and still pass.
        if (text.toUcs4().size() > longest)
            return QCoreApplication::translate("MemoryNames", "a %1 can be at most %2 characters long")
                .arg(QCoreApplication::translate("MemoryNames", what))
                .arg(longest);
        return {};
    };
    const QString name = check(memory.name, kLongestName, QT_TRANSLATE_NOOP("MemoryNames", "name"));
    return name.isEmpty() ? check(memory.note, kLongestNote, QT_TRANSLATE_NOOP("MemoryNames", "note")) : name;
}

// A case-insensitive MAC match wins, and only then is the target key tried. Take an entry holding
// MAC A and target T: a unit with no MAC at T finds it, and a unit with MAC A finds it at any
// target. A unit with MAC B at T finds nothing, so entryFor() gives it an entry of its own.
const MemoryNames::Entry* MemoryNames::find(const std::vector<Entry>& entries, const Unit& unit) {
    if (!unit.mac.isEmpty()) {
        for (const Entry& e : entries)
            if (e.mac.compare(unit.mac, Qt::CaseInsensitive) == 0)
                return &e;
    }
    const QString key = targetKey(unit.target);
    if (key.isEmpty())
        return nullptr;
    // A unit whose MAC is not known now is the one last seen at its target;
    // one known by its MAC only takes an entry that has no MAC of its own.
    for (const Entry& e : entries)
        if (e.target == key && (unit.mac.isEmpty() || e.mac.isEmpty()))
            return &e;
    return nullptr;
}

// The pointer from find() is taken before push_back, and a new entry is reached through back(), so
// no pointer outlives a reallocation. The entry then takes the unit's upper-cased MAC and its
// current target key.
MemoryNames::Entry& MemoryNames::entryFor(std::vector<Entry>& entries, const Unit& unit) {
    Entry* e = const_cast<Entry*>(find(entries, unit));
    if (!e) {
        entries.push_back({});
        e = &entries.back();
    }
    if (!unit.mac.isEmpty())
        e->mac = unit.mac.toUpper();
    if (!targetKey(unit.target).isEmpty())
        e->target = targetKey(unit.target);
    return *e;
}

MemoryNames::Set MemoryNames::names(const Unit& unit) const {
    refresh();
    const Entry* e = find(entries_, unit);
    return e ? e->names : Set{};
}

MemoryNames::Memory MemoryNames::memory(const Unit& unit, int m) const {
    if (m < 0 || m >= kMemories)
        return {};
    return names(unit)[std::size_t(m)];
}

QString MemoryNames::macAt(const QString& target) const {
    refresh();
    // With no MAC given, find() returns the first entry keyed by this target, whatever MAC that
    // entry holds.
    const Entry* e = find(entries_, {QString(), target});
    return e ? e->mac : QString();
}

bool MemoryNames::setMemory(const Unit& unit, int m, const Memory& memory) {
    if (m < 0 || m >= kMemories)
        return false;
    Set set{};
    set[std::size_t(m)] = memory;
    return setMemories(unit, {m}, set);
}

bool MemoryNames::setNames(const Unit& unit, const Set& names) {
    QList<int> all;
    for (int m = 0; m < kMemories; ++m)
        all << m;
    return setMemories(unit, all, names);
}

// Every listed mode is range-checked, trimmed and passed through refusal() before anything is
// saved, so one bad mode means none is saved. An unknown unit or a mode out of range returns false
// with saveProblem_ left empty.
bool MemoryNames::setMemories(const Unit& unit, const QList<int>& modes, const Set& names) {
    saveProblem_.clear();
    if (!known(unit))
        return false;
    Set kept{};
    for (int m : modes) {
        if (m < 0 || m >= kMemories)
            return false;
        const Memory& given = names[std::size_t(m)];
        kept[std::size_t(m)] = {given.name.trimmed(), given.note.trimmed()};
        saveProblem_ = refusal(kept[std::size_t(m)]);
        if (!saveProblem_.isEmpty()) {
            saveProblem_ = QCoreApplication::translate("MemoryNames", "Memory mode %1 was not named: %2").arg(m + 1).arg(saveProblem_);
            return false;
        }
    }
    // The change runs on the entry as just reread under the lock and sets only the listed modes,
    // so memories another program changed in the meantime keep their values.
    return save(unit, [&](Entry& e) {
        for (int m : modes)
            e.names[std::size_t(m)] = kept[std::size_t(m)];
    });
}

bool MemoryNames::save(const Unit& unit, const Change& change) {
    saveProblem_.clear();
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot create the folder of %1").arg(path_);
        return false;
    }
    // One writer at a time, each starting from what the last one wrote.
    QLockFile lock(path_ + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot save %1: another program keeps it locked (%2)")
                           .arg(path_, path_ + QStringLiteral(".lock"));
        return false;
    }
    std::vector<Entry> fresh;
    QString why;
    // Reads the disk, not the cache, so a save made by another program since the last refresh() is
    // kept.
    if (!read(&fresh, &why)) {
        // A file that was ignored is kept aside, not overwritten.
        if (!keepAside())
            return false;
        fresh.clear();
    }
    change(entryFor(fresh, unit));
    if (!write(fresh))
        return false;
    // The cache and stamp now match the new file, so the next refresh() does not read it again.
    // loadProblem_ is cleared because the written file has replaced any broken one.
    entries_ = std::move(fresh);
    stamp_ = stampOf(path_);
    loadProblem_.clear();
    return true;
}

bool MemoryNames::keepAside() {
    // Dated, and numbered within a second: an earlier copy is never replaced.
    const QString base = path_ + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base + QStringLiteral(".broken");
    // With base B, the first copy is B.broken and later ones in the same second are B-2.broken,
    // B-3.broken and so on. isSymLink also skips a dangling link, which exists() reports as
    // absent.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QStringLiteral("-%1.broken").arg(n);
    if (!QFile::rename(path_, aside)) {
        saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot keep the unreadable %1 as %2").arg(path_, aside);
        return false;
    }
    return true;
}

bool MemoryNames::write(const std::vector<Entry>& entries) {
    QJsonArray units;
    for (const Entry& e : entries) {
        QJsonObject o;
        if (!e.mac.isEmpty())
            o.insert(QStringLiteral("mac"), e.mac);
        if (!e.target.isEmpty())
            o.insert(QStringLiteral("target"), e.target);
        o.insert(QStringLiteral("memories"), memoriesJson(e.names));
        units.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("units"), units);
    // QSaveFile writes a temporary file and commit() renames it over path_, so readers see either
    // the old file or the new one, never a part. The fsync before commit puts the data on disk
    // first, and a failed step leaves the old file in place.
    QSaveFile file(path_);
    const QByteArray text = QJsonDocument(root).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.flush() ||
        ::fsync(file.handle()) != 0 || !file.commit()) {
        saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot write %1: %2").arg(path_, file.errorString());
        return false;
    }
    return true;
}

// A backup text has the file's format and version, but it holds one set under a top-level
// "memories" instead of "units".
QByteArray MemoryNames::toBackupText(const Set& names) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), kVersion);
    root.insert(QStringLiteral("memories"), memoriesJson(names));
    return QJsonDocument(root).toJson();
}

bool MemoryNames::fromBackupText(const QByteArray& text, Set* names, QString* error) {
    QJsonObject root;
    return readDocument(text, &root, error) && readMemories(root.value(QStringLiteral("memories")), names, error);
}

} // namespace qr

#include "store/MemoryNames.h"

#include "link/LinkSession.h"
#include "link/LinkTarget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace qr {

namespace {

const QString kFormat = QStringLiteral("qr5530-memory-names");
constexpr int kVersion = 1;
// Ten names and notes of a few dozen units fit many times over.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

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
    MemoryNames::Set out{};
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonValue mode = o.value(QStringLiteral("mode"));
        const int m = mode.toInt(0);
        if (!v.isObject() || !mode.isDouble() || mode.toDouble() != m || m < 1 || m > MemoryNames::kMemories) {
            *error = QCoreApplication::translate("MemoryNames", "a memory has no mode number from 1 to 10");
            return false;
        }
        const QJsonValue name = o.value(QStringLiteral("name"));
        const QJsonValue note = o.value(QStringLiteral("note"));
        if (!(name.isString() || name.isUndefined()) || !(note.isString() || note.isUndefined())) {
            *error = QCoreApplication::translate("MemoryNames", "the name or note of mode %1 is not text").arg(m);
            return false;
        }
        out[std::size_t(m - 1)] = {name.toString(), note.toString()};
    }
    *names = out;
    return true;
}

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

QString MemoryNames::targetKey(const QString& target) {
    const LinkTarget t = LinkTarget::parse(target.trimmed(), kDefaultTcpPort);
    switch (t.kind) {
    case LinkTarget::Kind::Network: return t.host + QLatin1Char(':') + QString::number(t.tcpPort);
    case LinkTarget::Kind::Serial: return t.port;
    default: return {}; // no unit there
    }
}

MemoryNames::MemoryNames(QString path) : path_(std::move(path)) {
    QFile file(path_);
    if (!file.exists())
        return;
    const auto ignored = [this](const QString& why) {
        loadProblem_ = QCoreApplication::translate("MemoryNames", "The memory names in %1 are ignored: %2. The file is kept as %1.broken "
                                      "when a name is next saved.")
                           .arg(path_, why);
        entries_.clear();
    };
    if (!file.open(QIODevice::ReadOnly)) {
        ignored(file.errorString());
        return;
    }
    if (file.size() > kLargestFile) {
        ignored(QCoreApplication::translate("MemoryNames", "it is larger than %1 bytes").arg(kLargestFile));
        return;
    }
    QJsonObject root;
    QString error;
    if (!readDocument(file.readAll(), &root, &error)) {
        ignored(error);
        return;
    }
    const QJsonValue units = root.value(QStringLiteral("units"));
    if (!units.isArray()) {
        ignored(QCoreApplication::translate("MemoryNames", "\"units\" is not a list"));
        return;
    }
    for (const QJsonValue& u : units.toArray()) {
        const QJsonObject o = u.toObject();
        Entry e;
        e.mac = o.value(QStringLiteral("mac")).toString();
        e.target = o.value(QStringLiteral("target")).toString();
        if (!u.isObject() || (e.mac.isEmpty() && e.target.isEmpty())) {
            ignored(QCoreApplication::translate("MemoryNames", "a unit has neither a MAC nor a target"));
            return;
        }
        if (!readMemories(o.value(QStringLiteral("memories")), &e.names, &error)) {
            ignored(error);
            return;
        }
        entries_.push_back(std::move(e));
    }
}

bool MemoryNames::known(const Unit& unit) { return !unit.mac.isEmpty() || !targetKey(unit.target).isEmpty(); }

const MemoryNames::Entry* MemoryNames::find(const Unit& unit) const {
    if (!unit.mac.isEmpty()) {
        for (const Entry& e : entries_)
            if (e.mac.compare(unit.mac, Qt::CaseInsensitive) == 0)
                return &e;
    }
    const QString key = targetKey(unit.target);
    if (key.isEmpty())
        return nullptr;
    // A unit whose MAC is not known now is the one last seen at its target;
    // one known by its MAC only takes an entry that has no MAC of its own.
    for (const Entry& e : entries_)
        if (e.target == key && (unit.mac.isEmpty() || e.mac.isEmpty()))
            return &e;
    return nullptr;
}

MemoryNames::Entry& MemoryNames::entryFor(const Unit& unit) {
    Entry* e = const_cast<Entry*>(find(unit));
    if (!e) {
        entries_.push_back({});
        e = &entries_.back();
    }
    if (!unit.mac.isEmpty())
        e->mac = unit.mac.toUpper();
    if (!targetKey(unit.target).isEmpty())
        e->target = targetKey(unit.target);
    return *e;
}

MemoryNames::Set MemoryNames::names(const Unit& unit) const {
    const Entry* e = find(unit);
    return e ? e->names : Set{};
}

MemoryNames::Memory MemoryNames::memory(const Unit& unit, int m) const {
    if (m < 0 || m >= kMemories)
        return {};
    return names(unit)[std::size_t(m)];
}

bool MemoryNames::setMemory(const Unit& unit, int m, const Memory& memory) {
    if (m < 0 || m >= kMemories)
        return false;
    if (!known(unit))
        return false;
    entryFor(unit).names[std::size_t(m)] = {memory.name.trimmed(), memory.note.trimmed()};
    return save();
}

bool MemoryNames::setNames(const Unit& unit, const Set& names) {
    if (!known(unit))
        return false;
    entryFor(unit).names = names;
    return save();
}

bool MemoryNames::save() {
    saveProblem_.clear();
    if (!QDir().mkpath(QFileInfo(path_).absolutePath())) {
        saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot create the folder of %1").arg(path_);
        return false;
    }
    // A file that was ignored is kept aside, not overwritten.
    if (!loadProblem_.isEmpty() && QFile::exists(path_)) {
        const QString aside = path_ + QStringLiteral(".broken");
        QFile::remove(aside);
        if (!QFile::rename(path_, aside)) {
            saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot keep the unreadable %1 as %2").arg(path_, aside);
            return false;
        }
        loadProblem_.clear();
    }
    QJsonArray units;
    for (const Entry& e : entries_) {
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
    QSaveFile file(path_);
    const QByteArray text = QJsonDocument(root).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        saveProblem_ = QCoreApplication::translate("MemoryNames", "cannot write %1: %2").arg(path_, file.errorString());
        return false;
    }
    return true;
}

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

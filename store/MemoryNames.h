#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace qr {

// The names and notes the user gives the unit's ten memories. The unit keeps
// its memories without names, so they live on the computer, one set per
// unit: a unit is known by its MAC when a scan found it, else by its target
// (a network address with its port, or a serial device). The panel and
// qr5530ctl share the file, and several may write it at once: every save
// takes the file's lock, reads the file again, changes only what it was
// asked to and replaces the file in one step; readers see a change another
// program saved. A file that cannot be read is kept aside under a dated
// name, never overwritten.
class MemoryNames {
public:
    static constexpr int kMemories = 10;
    // The longest name, in characters.
    static constexpr int kLongestName = 64;
    static constexpr int kLongestNote = 200;

    struct Memory {
        QString name;
        QString note;
        bool operator==(const Memory&) const = default;
    };
    using Set = std::array<Memory, kMemories>;

    // Which unit: either or both may be known.
    struct Unit {
        QString mac;
        QString target;
    };

    // The file shared by the panel and qr5530ctl, in the user's
    // configuration folder of the panel.
    static QString defaultPath();
    // The target as the file keys it: "address:port" for a unit on the
    // network, the device name for a serial one.
    static QString targetKey(const QString& target);
    // Whether the unit can have names: a MAC or a target that names one.
    static bool known(const Unit& unit);
    // Why a name or note cannot be kept (a control character such as a
    // line break, tab or terminal escape, or more than kLongestName or
    // kLongestNote characters); empty when it can.
    static QString refusal(const Memory& memory);

    // Reads the file at path; a missing file is an empty store, a file that
    // cannot be read or is not one of ours is ignored and loadProblem() says
    // why. Nothing is written until a name is set.
    explicit MemoryNames(QString path = defaultPath());

    const QString& path() const { return path_; }
    QString loadProblem() const;
    // Why the last save failed or was refused; empty after a save that worked.
    QString saveProblem() const { return saveProblem_; }

    // The names of a unit's memories (all empty for a unit not known), as
    // the file holds them now.
    Set names(const Unit& unit) const;
    Memory memory(const Unit& unit, int m) const;
    // The MAC the file knows for the unit at target, empty when none.
    QString macAt(const QString& target) const;
    // Sets memory m (0..9) of the unit and saves the file; false when it
    // could not be saved or was refused (saveProblem() says why) or m is
    // out of range.
    bool setMemory(const Unit& unit, int m, const Memory& memory);
    // Replaces the given memories (a restore) in one save; the others keep
    // what the file holds.
    bool setMemories(const Unit& unit, const QList<int>& modes, const Set& names);
    // Replaces all ten.
    bool setNames(const Unit& unit, const Set& names);

    // One unit's names as the text a backup keeps, and back; nothing, with
    // *error set, for a text that is not such a set.
    static QByteArray toBackupText(const Set& names);
    static bool fromBackupText(const QByteArray& text, Set* names, QString* error);

private:
    struct Entry {
        QString mac;
        QString target;
        Set names;
    };
    // What identifies one version of the file on disk.
    struct Stamp {
        bool exists = false;
        qint64 inode = 0;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Change = std::function<void(Entry&)>;

    static Stamp stampOf(const QString& path);
    // Reads the file into entries; false with *why for a file that is not
    // one of ours.
    bool read(std::vector<Entry>* entries, QString* why) const;
    // Reads the file again when another program has replaced it.
    void refresh() const;
    static const Entry* find(const std::vector<Entry>& entries, const Unit& unit);
    static Entry& entryFor(std::vector<Entry>& entries, const Unit& unit);
    // Under the file's lock: reads the file, applies the change to the
    // unit's entry, writes the file.
    bool save(const Unit& unit, const Change& change);
    bool write(const std::vector<Entry>& entries);
    bool keepAside();

    QString path_;
    QString saveProblem_;
    mutable QString loadProblem_;
    mutable std::vector<Entry> entries_;
    mutable Stamp stamp_;
};

} // namespace qr

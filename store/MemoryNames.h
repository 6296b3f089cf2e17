#pragma once

#include <QString>

#include <array>
#include <vector>

namespace qr {

// The names and notes the user gives the unit's ten memories. The unit keeps
// its memories without names, so they live on the computer, one set per
// unit: a unit is known by its MAC when a scan found it, else by its target
// (a network address with its port, or a serial device). The panel and
// qr5530ctl share the file.
class MemoryNames {
public:
    static constexpr int kMemories = 10;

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

    // Reads the file at path; a missing file is an empty store, a file that
    // cannot be read or is not one of ours is ignored and loadProblem() says
    // why. Nothing is written until a name is set.
    explicit MemoryNames(QString path = defaultPath());

    const QString& path() const { return path_; }
    QString loadProblem() const { return loadProblem_; }
    // Why the last save failed; empty after a save that worked.
    QString saveProblem() const { return saveProblem_; }

    // The names of a unit's memories (all empty for a unit not known).
    Set names(const Unit& unit) const;
    Memory memory(const Unit& unit, int m) const;
    // Sets memory m (0..9) of the unit and saves the file; false when it
    // could not be saved (saveProblem() says why) or m is out of range.
    bool setMemory(const Unit& unit, int m, const Memory& memory);
    // Replaces all ten (a restore) and saves.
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
    const Entry* find(const Unit& unit) const;
    Entry& entryFor(const Unit& unit);
    bool save();

    QString path_;
    QString loadProblem_;
    QString saveProblem_;
    std::vector<Entry> entries_;
};

} // namespace qr

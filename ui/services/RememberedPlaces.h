#pragma once

#include <QByteArray>
#include <QString>

class QSettings;

namespace qr {

// Where the user was last time: the link target, the language, the
// window's place and size, and the folders of the file dialogs. Kept in
// the settings given; without settings nothing is remembered (tests, and
// whoever passes none).
class RememberedPlaces {
public:
    enum class Folder { SaveTotal, LoadTotal, ImportEq };

    explicit RememberedPlaces(QSettings* settings = nullptr);

    QString lastTarget() const;
    void setLastTarget(const QString& target);

    // The language chosen in the menu ("en" or "zh"), empty when none.
    QString language() const;
    void setLanguage(const QString& code);

    QByteArray windowGeometry() const;
    void setWindowGeometry(const QByteArray& geometry);

    // The folder a dialog starts in: the remembered one while it exists
    // (and, for a save, can be written), else the fallback.
    QString folder(Folder which, const QString& fallback) const;
    // Remembers the folder of the file the user chose.
    void rememberFileOf(Folder which, const QString& filePath);

private:
    QSettings* settings_;
};

} // namespace qr

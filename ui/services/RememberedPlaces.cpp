/*
 * Reads and writes the user's last places in a QSettings under fixed keys. Each call does nothing,
 * or gives an empty or fallback value, when no settings were given. The language goes through the
 * language functions, so only known codes are stored. Folders are checked against the disk when
 * read back.
 */
#include "ui/services/RememberedPlaces.h"

#include "ui/services/Language.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace qr {

namespace {

// Each Folder has its own key, so the three dialogs remember their folders separately.
QString keyOf(RememberedPlaces::Folder which) {
    switch (which) {
    case RememberedPlaces::Folder::SaveTotal: return QStringLiteral("folders/saveTotal");
    case RememberedPlaces::Folder::LoadTotal: return QStringLiteral("folders/loadTotal");
    case RememberedPlaces::Folder::ImportEq: return QStringLiteral("folders/importEq");
    }
    return {};
}

const QString kTarget = QStringLiteral("link/target");
const QString kGeometry = QStringLiteral("window/geometry");

} // namespace

RememberedPlaces::RememberedPlaces(QSettings* settings) : settings_(settings) {}

QString RememberedPlaces::lastTarget() const {
    return settings_ ? settings_->value(kTarget).toString() : QString();
}

void RememberedPlaces::setLastTarget(const QString& target) {
    // "NONE" is the absence of a target, not one to come back to.
    if (settings_ && !target.trimmed().isEmpty() && target != QLatin1String("NONE"))
        settings_->setValue(kTarget, target.trimmed());
}

QString RememberedPlaces::language() const { return language::remembered(settings_); }

void RememberedPlaces::setLanguage(const QString& code) { language::remember(settings_, code); }

QByteArray RememberedPlaces::windowGeometry() const {
    return settings_ ? settings_->value(kGeometry).toByteArray() : QByteArray();
}

void RememberedPlaces::setWindowGeometry(const QByteArray& geometry) {
    if (settings_)
        settings_->setValue(kGeometry, geometry);
}

QString RememberedPlaces::folder(Folder which, const QString& fallback) const {
    if (!settings_)
        return fallback;
    const QString remembered = settings_->value(keyOf(which)).toString();
    const QFileInfo info(remembered);
    // A folder that has since been removed, or replaced by a file, gives the fallback.
    if (remembered.isEmpty() || !info.isDir())
        return fallback;
    if (which == Folder::SaveTotal && !info.isWritable())
        return fallback;
    return remembered;
}

void RememberedPlaces::rememberFileOf(Folder which, const QString& filePath) {
    if (!settings_ || filePath.isEmpty())
        return;
    // Only the folder is kept, made absolute: for example, the file rel/x.toa chosen while the
    // working folder is /home/u stores /home/u/rel.
    const QFileInfo dir(QFileInfo(filePath).absolutePath());
    // The program's own folder is where an installed program lives
    // (/usr/bin): never a place to come back to unless it can be written.
    if (dir.absoluteFilePath() == QFileInfo(QCoreApplication::applicationDirPath()).absoluteFilePath() &&
        !dir.isWritable())
        return;
    settings_->setValue(keyOf(which), dir.absoluteFilePath());
}

} // namespace qr

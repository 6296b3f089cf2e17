#include "ui/app/TotalPresetActions.h"

#include "core/model/ParameterImage.h"
#include "core/presets/TotalPreset.h"
#include "ui/editing/ParamOwner.h"
#include "ui/services/FileChooser.h"
#include "ui/services/Notifier.h"
#include "ui/services/RememberedPlaces.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace qr {

namespace {

// The skipped keys listed in the message after a load; the rest are counted.
constexpr std::size_t kListedSkips = 12;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

TotalPresetActions::Folders TotalPresetActions::defaultFolders() {
    return {QCoreApplication::applicationDirPath(),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
}

QString TotalPresetActions::dialogFolder(const Folders& folders) {
    const QFileInfo program(folders.program);
    if (!folders.program.isEmpty() && program.isDir() && program.isWritable())
        return folders.program;
    return folders.documents.isEmpty() ? QDir::homePath() : folders.documents;
}

FileDialogSpec TotalPresetActions::saveSpec(const QString& directory) {
    return {tr("Save Total Preset As"), tr("Total Preset files (*.toa)"),
            QStringLiteral("Toa"), directory};
}

FileDialogSpec TotalPresetActions::loadSpec(const QString& directory) {
    return {tr("Load Total Preset From"), tr("Total Preset files (*.toa)"),
            QStringLiteral("Toa"), directory};
}

TotalPresetActions::TotalPresetActions(ParamOwner& owner, Notifier& notifier, FileChooser& chooser,
                                       std::function<void()> loaded, Folders folders,
                                       RememberedPlaces* places)
    : owner_(owner), notifier_(notifier), loaded_(std::move(loaded)), chooser_(chooser),
      folders_(std::move(folders)), places_(places) {}

QString TotalPresetActions::saveTo(const QString& path, const ParameterImage& image) {
    const std::string text = saveTotalPreset(image);
    // The text goes to a temporary file beside the target, which replaces
    // the target only when all of it is written: a failed save never
    // destroys the preset that was there. Unbuffered, because a buffered
    // write reports every byte taken even when the disk refuses some, and
    // the commit then keeps a cut-off file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        const QString why = file.error() == QFileDevice::NoError
                                ? tr("the file could not be written in full")
                                : file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

void TotalPresetActions::menuSaveTotal_Click() {
    const QString folder = dialogFolder(folders_);
    const QString path = chooser_.saveFileName(
        saveSpec(places_ ? places_->folder(RememberedPlaces::Folder::SaveTotal, folder) : folder));
    if (path.isEmpty())
        return;
    const QString failure = saveTo(path, owner_.image());
    if (!failure.isEmpty()) {
        notifier_.message(tr("The preset was not saved to %1: %2.\n"
                             "A file already there is unchanged.")
                              .arg(shown(path), failure),
                          Notifier::Icon::Information, kTitle);
        return;
    }
    if (places_)
        places_->rememberFileOf(RememberedPlaces::Folder::SaveTotal, path);
    notifier_.message(tr("数据保存成功"));
}

void TotalPresetActions::menuLoadTotal_Click() {
    const QString folder = dialogFolder(folders_);
    const QString path = chooser_.openFileName(
        loadSpec(places_ ? places_->folder(RememberedPlaces::Folder::LoadTotal, folder) : folder));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    if (places_)
        places_->rememberFileOf(RememberedPlaces::Folder::LoadTotal, path);

    // Anything but a plain file (a pipe, a device, a folder) could block
    // the open or the read for ever: refused before it is opened.
    const QFileInfo info(path);
    if (!info.isFile()) {
        notifier_.message(tr("%1 is not a regular file.\nNothing was loaded.").arg(shown(path)),
                          Notifier::Icon::Information, kTitle);
        return;
    }
    // The whole file is read and checked before anything changes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        notifier_.message(tr("%1 could not be read: %2.\nNothing was loaded.")
                              .arg(shown(path), file.errorString()),
                          Notifier::Icon::Information, kTitle);
        return;
    }
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        notifier_.message(tr("%1 is too large for a total preset file (%2 bytes; a preset holds at most %3).\n"
                             "Nothing was loaded.")
                              .arg(shown(path))
                              .arg(std::max(file.size(), qint64(bytes.size())))
                              .arg(kMaxFileSize),
                          Notifier::Icon::Information, kTitle);
        return;
    }
    const PresetLoad load =
        loadTotalPreset(std::string_view(bytes.constData(), std::size_t(bytes.size())), owner_.image());
    if (!load.recognised) {
        notifier_.message(tr("%1 is not a total preset file: it holds none of the "
                             "preset's sections.\nNothing was loaded.")
                              .arg(shown(path)),
                          Notifier::Icon::Information, kTitle);
        return;
    }

    // Shown in every editor without a packet (the bypass flags cleared);
    // the unit gets the preset when the user stores it in a memory mode,
    // which the window offers now.
    owner_.replaceAll(load.image, ParamOwner::Why::Preset);
    if (loaded_)
        loaded_();

    const QString partial = partialLoadText(path, load);
    if (!partial.isEmpty())
        notifier_.message(partial, Notifier::Icon::Information, kTitle);
}

QString TotalPresetActions::partialLoadText(const QString& path, const PresetLoad& load) {
    if (load.skipped.empty() && load.zeroed.empty())
        return {};
    const auto list = [](const std::vector<SkippedKey>& keys) {
        QString lines;
        for (std::size_t i = 0; i < keys.size() && i < kListedSkips; ++i)
            lines += QStringLiteral("\n") + QString::fromStdString(keys[i].name) + QStringLiteral(": ") +
                     QString::fromStdString(keys[i].reason);
        if (keys.size() > kListedSkips)
            lines += QStringLiteral("\n") + tr("... and %1 more.").arg(keys.size() - kListedSkips);
        return lines;
    };
    QString text = tr("%1 is loaded, but not all of its values were taken.").arg(shown(path));
    if (!load.skipped.empty())
        text += QStringLiteral("\n\n") +
                tr("%1 of its values were missing or not valid and kept their old setting:")
                    .arg(load.skipped.size()) +
                list(load.skipped);
    if (!load.zeroed.empty())
        text += QStringLiteral("\n\n") +
                tr("%1 of its gate values were missing or held no number and were set to 0:")
                    .arg(load.zeroed.size()) +
                list(load.zeroed);
    return text;
}

} // namespace qr

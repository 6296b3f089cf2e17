#pragma once

#include "core/presets/TotalPreset.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace qr {

class FileChooser;
class Notifier;
class ParamOwner;
class ParameterImage;
class RememberedPlaces;
struct FileDialogSpec;

// "Save Total" and "Load Total" of the main window's menu: the whole
// parameter image to a total preset file and back. A load replaces the
// owner's image (the gate depths kept), then calls loaded, for the window
// to offer the store, before it says which values it did not take.
class TotalPresetActions {
    Q_DECLARE_TR_FUNCTIONS(TotalPresetActions)

public:
    // Where the dialogs start: the program's folder, or the user's documents
    // when the program's folder cannot be written (an installed program).
    struct Folders {
        QString program;
        QString documents;
    };
    static Folders defaultFolders();
    static QString dialogFolder(const Folders& folders);

    // Files larger than this are no preset (a saved one is about 15 kB).
    static constexpr qint64 kMaxFileSize = qint64(kMaxTotalPresetSize);

    TotalPresetActions(ParamOwner& owner, Notifier& notifier, FileChooser& chooser,
                       std::function<void()> loaded, Folders folders = defaultFolders(),
                       RememberedPlaces* places = nullptr);

    void menuSaveTotal_Click();
    void menuLoadTotal_Click();

    // Writes the image to a file, replacing it only once the whole text is
    // written; on failure returns why, and the old file is as it was.
    static QString saveTo(const QString& path, const ParameterImage& image);

    static FileDialogSpec saveSpec(const QString& directory);
    static FileDialogSpec loadSpec(const QString& directory);

    // The message after a load that took the file but not all of its
    // values; empty when every value was taken.
    static QString partialLoadText(const QString& path, const PresetLoad& load);

private:
    ParamOwner& owner_;
    Notifier& notifier_;
    std::function<void()> loaded_;
    FileChooser& chooser_;
    Folders folders_;
    RememberedPlaces* places_;
};

} // namespace qr

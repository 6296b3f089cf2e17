/*
 * Shows a modal QFileDialog built from a FileDialogSpec for saving or opening. The two public
 * calls differ only in the flag they pass to run, and an empty string means the dialog was
 * cancelled.
 */
#include "ui/services/FileChooser.h"

#include <QFileDialog>

namespace qr {

QString DialogFileChooser::run(const FileDialogSpec& spec, bool save) {
    QFileDialog dialog(parent_, spec.title, spec.directory, spec.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Save mode accepts a name not yet on disk. Open mode accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(spec.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString DialogFileChooser::saveFileName(const FileDialogSpec& spec) { return run(spec, true); }

QString DialogFileChooser::openFileName(const FileDialogSpec& spec) { return run(spec, false); }

} // namespace qr

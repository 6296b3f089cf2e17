#pragma once

#include <QString>

class QWidget;

namespace qr {

// What a file dialog shows.
struct FileDialogSpec {
    QString title;
    QString filter;        // "Total Preset files (*.toa)"
    QString defaultSuffix; // added to a name typed without one
    QString directory;     // where the dialog starts
};

// Every file dialog of the program goes through here, so tests give the
// answer instead of blocking on a modal window. An empty result is a
// cancelled dialog.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString saveFileName(const FileDialogSpec& spec) = 0;
    virtual QString openFileName(const FileDialogSpec& spec) = 0;
};

// The real dialogs, modal to the main window.
class DialogFileChooser : public FileChooser {
public:
    explicit DialogFileChooser(QWidget* parent = nullptr) : parent_(parent) {}

    QString saveFileName(const FileDialogSpec& spec) override;
    QString openFileName(const FileDialogSpec& spec) override;

private:
    QString run(const FileDialogSpec& spec, bool save);

    QWidget* parent_;
};

} // namespace qr

#pragma once

#include "ui/services/FileChooser.h"

#include <QList>

namespace qr::test {

// Answers file dialogs with a set name (empty: cancelled) and records them.
class FakeFileChooser : public FileChooser {
public:
    struct Shown {
        FileDialogSpec spec;
        bool save;
    };

    QString saveFileName(const FileDialogSpec& spec) override {
        shown.append({spec, true});
        return answer;
    }
    QString openFileName(const FileDialogSpec& spec) override {
        shown.append({spec, false});
        return answer;
    }

    QString answer;
    QList<Shown> shown;
};

} // namespace qr::test

#pragma once

#include "core/curves/EqFit.h"
#include "ui/editors/ChannelCopy.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

namespace qr {

class RememberedPlaces;

class EqGraph;
class FileChooser;
class Notifier;
class OutputStripPanel;
class ParameterImage;

// The preview of an import: how many filters the file holds, the file's
// response (dashed, shelves included) and the response of the fitted bands
// as the unit will run them (the panel's curve) on one graph, the largest
// and the rms difference between them, the fitted bands with the file line
// each stands for or "(added)", the lines no band stands for, and the lines
// of the file that were skipped. The fit can be made for the largest
// difference instead of the rms. Nothing is sent before OK.
class EqImportPreview : public QDialog {
    Q_OBJECT
public:
    // Fits the file again for another goal.
    using Refit = std::function<curves::EqFitResult(curves::FitGoal)>;

    EqImportPreview(const QString& fileName, int output, bool bypassed, const curves::EqFile& file,
                    const curves::EqFitResult& fit, Refit refit, QWidget* parent);

    EqGraph* graph() const { return graph_; }
    // How many filters the file holds, and of which kinds.
    QLabel* count() const { return count_; }
    QLabel* difference() const { return difference_; }
    QPlainTextEdit* details() const { return details_; }
    QDialogButtonBox* buttons() const { return buttons_; }
    // Checked: the fit makes the largest difference small, not the rms.
    QCheckBox* largestGoal() const { return largest_; }
    // The fit shown, which OK imports.
    const curves::EqFitResult& fit() const { return fit_; }

private:
    void showFit(const curves::EqFitResult& fit);

    curves::EqFile file_;
    curves::EqFitResult fit_;
    Refit refit_;
    int output_;
    bool bypassed_;
    EqGraph* graph_;
    QLabel* count_;
    QLabel* difference_;
    QCheckBox* largest_;
    QPlainTextEdit* details_;
    QDialogButtonBox* buttons_;
};

// "Import EQ…" of the output panel: reads a parametric-filter text file as
// room-measurement software writes it, fits the response of its peaking
// filters and shelves onto the bands of the output shown, previews the fit, and on OK sets the bands as
// edits of that output: only what differs, paced by the panel's copy queue,
// stored without sending while the output's equaliser is bypassed, and one
// undo step.
class EqImport : public QObject {
    Q_OBJECT
public:
    // Files of filters are a few lines; anything far larger is not one.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    EqImport(OutputStripPanel& panel, const ParameterImage& image, Notifier& notifier,
             FileChooser& chooser, QObject* parent = nullptr, RememberedPlaces* places = nullptr);

    // The button's click: asks for a file and previews it.
    void ImportEq_Click();
    // Reads the file and opens the preview for the output shown. A file that
    // cannot be read or imported gets a message and changes nothing.
    bool preview(const QString& path);
    // The preview open now, or null.
    EqImportPreview* previewDialog() const { return preview_; }

    // The elements that make output channel's bands equal to bands.
    static std::vector<ChannelCopy::Item> differences(const ParameterImage& image, int channel,
                                                      std::span<const curves::EqCurve::Band> bands);

private:
    void apply(int channel, const curves::EqFitResult& fit);

    OutputStripPanel& panel_;
    const ParameterImage& image_;
    Notifier& notifier_;
    FileChooser& chooser_;
    QString directory_;
    RememberedPlaces* places_;
    QPointer<EqImportPreview> preview_;
};

} // namespace qr

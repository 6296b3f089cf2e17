#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <vector>

namespace qr {

// A transparent click area laid over a block of the signal-flow diagram: a
// named, focusable button that shows an outline when hovered or focused.
class ClickArea : public QAbstractButton {
    Q_OBJECT
public:
    explicit ClickArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
};

// The overview's picture of the signal flow, drawn by code: IN 1..8 ->
// hpf/lpf -> PEQ -> Comp -> Gate -> Matrix -> hpf/lpf -> PEQ -> Limit ->
// Gate -> Master -> OUT1..8, one row per channel, with the click areas
// that lead to the panels.
class SignalFlowDiagram : public QWidget {
    Q_OBJECT
public:
    // Each area lies over the blocks its action edits: the Comp areas act
    // as the Filter Out tab, so they lie over the output equalisers; the
    // Master area acts as the Master In tab, so it lies over the inputs.
    enum class Area {
        InVol,     // lblInVol, the "Input levels" heading over the inputs
        Geq,       // LblGEQ(0..3), over the input filters of two inputs each
        Peq,       // LblPEQ(0..7), over each input's PEQ
        Comp,      // LblComp(0..7), over each output's PEQ
        Matrix,    // LblMatrix
        Lim,       // LblLim(0..3), over the limiters of two outputs each
        Master,    // lblMaster, over the inputs
        OutVol,    // LblOutVol, over the outputs
        InComp,    // LblInComp(0..7), over each input's compressor
        InGate,    // LblInGate(0..7), over each input's gate
        OutFilter, // LblOutFilter(0..7), over each output's hpf/lpf
        OutGate,   // LblOutGate(0..7), over each output's gate
        MasterOut, // LblMasterOut, over the output master level
    };
    static int areaCount(Area area);

    explicit SignalFlowDiagram(QWidget* parent = nullptr);

    ClickArea* area(Area area, int index = 0) const;

    QSize sizeHint() const override { return {900, 300}; }
    QSize minimumSizeHint() const override { return {600, 200}; }

signals:
    void areaClicked(qr::SignalFlowDiagram::Area area, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Placed {
        Area area;
        int index;
        int column;
        int firstRow;
        int rows;
        ClickArea* button;
    };
    // Row -1 is the heading row above the channels.
    QRectF blockRect(int column, int firstRow, int rows) const;
    void placeAreas();

    std::vector<Placed> areas_;
};

} // namespace qr

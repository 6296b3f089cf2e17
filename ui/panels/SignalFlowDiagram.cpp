/*
 * Draws the signal-flow picture by code and lays transparent ClickArea buttons over its blocks.
 * The constructor turns a spec table into buttons, one per index up to areaCount, and stores each
 * one's column and row span in areas_. placeAreas turns those spans into pixels through blockRect,
 * both at construction and on every resize, and paintEvent draws through the same blockRect, so
 * the buttons stay over the blocks they name. Clicks come out as areaClicked(area, index), and an
 * accessibility factory lets assistive tools press a ClickArea.
 */
#include "ui/panels/SignalFlowDiagram.h"

#include "ui/widgets/TypeScale.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include <array>

namespace qr {

namespace {
// The grid is 12 flow columns by 8 channel rows, with one heading row above them; blockRect
// divides the widget's area into these cells.
constexpr int kColumns = 12;
constexpr int kRows = 8;
// Column of the matrix: paintEvent gives it its own colour, and the Matrix area is placed there.
constexpr int kMatrixColumn = 5;
constexpr int kHeadingRows = 1; // the input levels' heading

// One column of the drawing. A whole column is one rounded block spanning all 8 rows; any other
// column has one block per row. The texts are marked in the class's translation context, so tr()
// in paintEvent finds them.
struct Column {
    const char* text;
    bool whole; // one block for all eight channels
};
constexpr std::array<Column, kColumns> kFlow{{{QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "IN"), true},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "hpf/lpf"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "PEQ"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "Comp"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "Gate"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "Matrix"), true},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "hpf/lpf"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "PEQ"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "Limit"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "Gate"), false},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "Master"), true},
                                              {QT_TRANSLATE_NOOP("qr::SignalFlowDiagram", "OUT"), true}}};

// Face colours chosen in paintEvent: per-channel blocks before the matrix, per-channel blocks
// after it, whole blocks and the heading, and the matrix.
const QColor kBackground{0x10, 0x1c, 0x3c};
const QColor kBlockEdge{0x9f, 0xb8, 0xe6};
const QColor kInputBlock{0x1d, 0x4f, 0x7a};
const QColor kOutputBlock{0x1d, 0x5f, 0x5a};
const QColor kEndBlock{0x23, 0x3a, 0x70};
const QColor kMatrixBlock{0x3a, 0x2a, 0x70};
const QColor kArrow{0xf0, 0xc0, 0x40};
} // namespace

namespace {

// A click area pressed by an assistive tool acts at once, as a click does.
class ClickAreaAccessible : public QAccessibleWidget {
public:
    // The Button role makes assistive tools present the area as a button.
    explicit ClickAreaAccessible(ClickArea* area) : QAccessibleWidget(area, QAccessible::Button) {}

    // The press action is listed first, ahead of the widget's own actions.
    QStringList actionNames() const override {
        return QStringList(QAccessibleActionInterface::pressAction()) << QAccessibleWidget::actionNames();
    }
    // Press calls click(), which emits clicked and so the diagram's areaClicked, as a mouse click
    // does. Any other action goes to the base class.
    void doAction(const QString& name) override {
        if (name == QAccessibleActionInterface::pressAction())
            static_cast<ClickArea*>(widget())->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Returns an interface only for ClickArea objects; for anything else it returns nullptr, and Qt
// keeps looking elsewhere.
QAccessibleInterface* clickAreaFactory(const QString&, QObject* object) {
    if (auto* area = qobject_cast<ClickArea*>(object))
        return new ClickAreaAccessible(area);
    return nullptr;
}

} // namespace

ClickArea::ClickArea(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the area from the keyboard, but a mouse click does not give it focus.
    setFocusPolicy(Qt::TabFocus);
    // A function-local static is initialised once, so only the first ClickArea constructed
    // installs the factory.
    static const bool installed = [] {
        QAccessible::installFactory(&clickAreaFactory);
        return true;
    }();
    (void)installed;
}

// Nothing is painted at rest, so the diagram underneath shows through. An outline appears only
// while the area is hovered, focused or pressed.
void ClickArea::paintEvent(QPaintEvent*) {
    if (!hovered_ && !hasFocus() && !isDown())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Focus draws a dotted outline in the palette's highlight colour, while hover alone draws a
    // translucent white solid line. A press fills brighter (alpha 0x30 instead of 0x14).
    p.setPen(QPen(hasFocus() ? palette().highlight().color() : QColor(0xff, 0xff, 0xff, 0xa0), 1.5,
                  hasFocus() ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(isDown() ? QColor(0xff, 0xff, 0xff, 0x30) : QColor(0xff, 0xff, 0xff, 0x14));
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
}

void ClickArea::enterEvent(QEnterEvent* event) {
    // paintEvent reads hovered_; update() repaints so the outline appears at once, and leaveEvent
    // clears it the same way.
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ClickArea::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

// Per-channel kinds have 8 areas and the two-channel kinds Geq and Lim have 4; every other kind
// has 1. The constructor creates exactly this many, so area() finds only indices 0 to count-1.
int SignalFlowDiagram::areaCount(Area area) {
    switch (area) {
    case Area::Peq:
    case Area::Comp:
    case Area::InComp:
    case Area::InGate:
    case Area::OutFilter:
    case Area::OutGate: return 8;
    case Area::Geq:
    case Area::Lim: return 4;
    default: return 1;
    }
}

SignalFlowDiagram::SignalFlowDiagram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SignalFlow"));
    // An area with this row value sits in the heading row -1 above the channels.
    constexpr int kHeading = -1;
    struct Spec {
        Area area;
        const char* name;
        int column;
        int rowsEach; // 0: all rows, kHeading: the heading above them
        const char* caption;
    };
    // Created left to right, so the tab order follows the flow.
    const std::array<Spec, 13> specs{{
        {Area::InVol, "lblInVol", 0, kHeading, QT_TR_NOOP("Input levels")},
        {Area::Master, "lblMaster", 0, 0, QT_TR_NOOP("Inputs: levels and mutes")},
        {Area::Geq, "LblGEQ", 1, 2, QT_TR_NOOP("Input filters, inputs %1-%2")},
        {Area::Peq, "LblPEQ", 2, 1, QT_TR_NOOP("IN %1 PEQ")},
        {Area::InComp, "LblInComp", 3, 1, QT_TR_NOOP("IN %1 Comp")},
        {Area::InGate, "LblInGate", 4, 1, QT_TR_NOOP("IN %1 Gate")},
        {Area::Matrix, "LblMatrix", kMatrixColumn, 0, QT_TR_NOOP("Matrix")},
        {Area::OutFilter, "LblOutFilter", 6, 1, QT_TR_NOOP("OUT%1 hpf/lpf")},
        {Area::Comp, "LblComp", 7, 1, QT_TR_NOOP("OUT%1 PEQ")},
        {Area::Lim, "LblLim", 8, 2, QT_TR_NOOP("Limiters, outputs %1-%2")},
        {Area::OutGate, "LblOutGate", 9, 1, QT_TR_NOOP("OUT%1 Gate")},
        {Area::MasterOut, "LblMasterOut", 10, 0, QT_TR_NOOP("Master")},
        {Area::OutVol, "LblOutVol", 11, 0, QT_TR_NOOP("Output levels")},
    }};
    // Worked example for Lim, with rowsEach 2 and 4 areas: button i=1 is named LblLim1, gets the
    // caption "Limiters, outputs 3-4" and covers rows 2 and 3. The single-area kinds get no number
    // after their name, so Master is lblMaster and covers rows 0 to 7.
    for (const Spec& s : specs) {
        const int n = areaCount(s.area);
        for (int i = 0; i < n; ++i) {
            auto* b = new ClickArea(this);
            const QString base = QString::fromLatin1(s.name);
            b->setObjectName(n > 1 ? base + QString::number(i) : base);
            QString caption = tr(s.caption);
            if (s.rowsEach == 2)
                caption = caption.arg(2 * i + 1).arg(2 * i + 2);
            else if (s.rowsEach == 1)
                caption = caption.arg(i + 1);
            b->setAccessibleName(caption);
            b->setToolTip(caption);
            const int first = s.rowsEach == kHeading ? kHeading : s.rowsEach == 0 ? 0 : i * s.rowsEach;
            const int rows = s.rowsEach == 0 ? kRows : s.rowsEach == kHeading ? 1 : s.rowsEach;
            // area and i are captured by value, so each button reports its own kind and index.
            connect(b, &QAbstractButton::clicked, this, [this, area = s.area, i] { emit areaClicked(area, i); });
            areas_.push_back({s.area, i, s.column, first, rows, b});
        }
    }
    // Places the areas once now; resizeEvent places them again at every size change.
    placeAreas();
}

// Linear search; returns nullptr for an unknown index.
ClickArea* SignalFlowDiagram::area(Area area, int index) const {
    for (const Placed& p : areas_)
        if (p.area == area && p.index == index)
            return p.button;
    return nullptr;
}

// The width minus two 10 px margins is split into 12 columns, and the height into 9 rows. firstRow
// moves down one row, so row -1 lands on the heading. Each block is inset 5 px left and right and
// 2 px top and bottom. Example: at width 900 a cell is 73.33, so column 5 starts at x = 381.67 and
// is 63.33 wide.
QRectF SignalFlowDiagram::blockRect(int column, int firstRow, int rows) const {
    const qreal margin = 10;
    const qreal cell = (width() - 2 * margin) / kColumns;
    const qreal rowH = (height() - 2 * margin) / (kRows + kHeadingRows);
    return {margin + column * cell + 5, margin + (firstRow + kHeadingRows) * rowH + 2, cell - 10, rows * rowH - 4};
}

void SignalFlowDiagram::placeAreas() {
    for (const Placed& p : areas_)
        p.button->setGeometry(blockRect(p.column, p.firstRow, p.rows).toAlignedRect());
}

void SignalFlowDiagram::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeAreas();
}

void SignalFlowDiagram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    QFont f = font();
    f.setBold(true);
    const QFont small = typescale::sized(f, typescale::kSmall);

    // Arrows first, so the blocks sit on them.
    p.setPen(QPen(kArrow, 1.4));
    // Each row gets one arrow between each pair of neighbouring columns, 11 per row, at the row's
    // centre. Each arrow ends in a two-stroke head reaching 4 px back from the next block's left
    // edge.
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c + 1 < kColumns; ++c) {
            const QRectF a = blockRect(c, row, 1);
            const QRectF b = blockRect(c + 1, row, 1);
            const qreal y = a.center().y();
            p.drawLine(QPointF(a.right(), y), QPointF(b.left(), y));
            p.drawLine(QPointF(b.left(), y), QPointF(b.left() - 4, y - 3));
            p.drawLine(QPointF(b.left(), y), QPointF(b.left() - 4, y + 3));
        }
    }

    // The heading of the input levels, over the inputs.
    {
        // The heading takes the same cell as the InVol area above column 0.
        const QRectF r = blockRect(0, -1, 1);
        p.setBrush(kEndBlock);
        p.setPen(QPen(kBlockEdge, 1));
        p.drawRoundedRect(r, 4, 4);
        p.setPen(Qt::white);
        p.setFont(small);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, tr("Levels"));
    }

    for (int c = 0; c < kColumns; ++c) {
        const Column& col = kFlow[static_cast<std::size_t>(c)];
        // The matrix column is checked first, then whole columns (IN, Master, OUT). The remaining
        // per-channel columns are input-coloured before the matrix and output-coloured after it;
        // for example column 3 (Comp) is input-coloured and column 8 (Limit) output-coloured.
        const QColor face = c == kMatrixColumn          ? kMatrixBlock
                            : col.whole                 ? kEndBlock
                            : c < kMatrixColumn         ? kInputBlock
                                                        : kOutputBlock;
        p.setBrush(face);
        if (col.whole) {
            const QRectF r = blockRect(c, 0, kRows);
            p.setPen(QPen(kBlockEdge, 1.2));
            p.drawRoundedRect(r, 6, 6);
            p.setPen(Qt::white);
            // The inputs and outputs are labelled channel by channel.
            if (c != 0 && c != kColumns - 1) {
                p.setFont(f);
                p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, tr(col.text));
            } else {
                p.setFont(small);
                for (int row = 0; row < kRows; ++row) {
                    // IN 1 to IN 8 on the left, OUT1 to OUT8 on the right, one per row.
                    const QString label = c == 0 ? tr("IN %1").arg(row + 1)
                                                 : tr("OUT%1").arg(row + 1);
                    p.drawText(blockRect(c, row, 1), Qt::AlignCenter, label);
                }
            }
            continue;
        }
        // A per-channel column gets eight identical blocks, each with the column's text.
        p.setFont(small);
        for (int row = 0; row < kRows; ++row) {
            const QRectF r = blockRect(c, row, 1);
            p.setPen(QPen(kBlockEdge, 1));
            p.drawRoundedRect(r, 4, 4);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, tr(col.text));
        }
    }
}

} // namespace qr

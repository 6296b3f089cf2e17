/*
 * Times the dial widget's drag handling and its face painting, the latter into an image at one and
 * two times scale.
 */
#include "ui/widgets/DialPainter.h"
#include "ui/widgets/msDial.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// One drag step round the face, with a connected change handler.
void BM_DialDragStep(benchmark::State& state) {
    qr::msDial knob;
    int seen = 0;
    QObject::connect(&knob, &qr::msDial::DialChange, &knob, [&seen](int v) { seen += v; });
    // Four points round the face, visited in turn, so each step drags to a new point.
    constexpr std::array<QPointF, 4> circle{QPointF(30, 8), QPointF(34, 30), QPointF(12, 34), QPointF(8, 12)};
    std::size_t i = 0;
    for (auto _ : state) {
        knob.dragStep(circle[i], Qt::LeftButton);
        i = (i + 1) % circle.size();
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_DialDragStep);

// Drawing one face at the given device scale (1x, 2x).
void BM_DialPaint(benchmark::State& state) {
    const qreal scale = static_cast<qreal>(state.range(0));
    const QRectF face(0, 0, qr::msDial::kFaceSize, qr::msDial::kFaceSize);
    // Pixels scale with the ratio, kFaceSize*2 wide at 2x, while the painter still draws in face
    // units.
    QImage image(face.size().toSize() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    int cell = 0;
    for (auto _ : state) {
        // Cleared each round so every paint starts from a transparent image.
        image.fill(Qt::transparent);
        QPainter p(&image);
        qr::DialPainter::paint(p, face, cell, {true, true, Qt::yellow});
        p.end();
        // Steps the cell through 0 to 71.
        cell = (cell + 1) % 72;
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DialPaint)->Arg(1)->Arg(2);

} // namespace

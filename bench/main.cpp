/*
 * Runs every registered benchmark inside one QApplication, offscreen unless the environment names
 * a platform.
 */
#include "apps/common/VectorState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// Benchmarks that repaint widgets need an application object; run offscreen.
int main(int argc, char** argv) {
    // Must be set before the QApplication reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qr::clearUpperVectorState();
    ::benchmark::Initialize(&argc, argv);
    // Unknown arguments end the run with status 1.
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

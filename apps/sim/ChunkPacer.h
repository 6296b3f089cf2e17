#pragma once

#include "core/sim/UnitSimulator.h"

#include <QTimer>

#include <deque>
#include <functional>

namespace qr {

// Hands the simulator's reply chunks to a writer: all at once, or paced one
// chunk per timer tick so that a receiver sees them in separate reads.
class ChunkPacer {
public:
    using Writer = std::function<void(const UnitSimulator::Chunk&)>;

    ChunkPacer(Writer writer, bool paced);

    void send(UnitSimulator::Replies replies);
    bool idle() const { return queue_.empty(); }

private:
    void tick();

    Writer writer_;
    bool paced_;
    std::deque<UnitSimulator::Chunk> queue_;
    QTimer timer_;
};

} // namespace qr

#pragma once

#include "core/sim/UnitSimulator.h"

#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>

namespace qr {

// Hands the simulator's reply chunks to a writer: all at once, or paced one
// byte per timer tick so that a receiver sees every byte in a read of its
// own. Paced bytes wait in one flat queue, a byte each, however many
// replies pile up.
class ChunkPacer {
public:
    using Writer = std::function<void(const UnitSimulator::Chunk&)>;

    ChunkPacer(Writer writer, bool paced);

    void send(UnitSimulator::Replies replies);
    // From now on every byte goes out on its own, one per intervalMs: a
    // slow line.
    void slowDown(int intervalMs);
    // Forgets what waits: the receiver has gone.
    void clear();
    bool idle() const { return queue_.empty(); }
    std::size_t queued() const { return queue_.size(); }

private:
    void tick();

    Writer writer_;
    bool paced_;
    std::deque<std::uint8_t> queue_;
    QTimer timer_;
};

} // namespace qr

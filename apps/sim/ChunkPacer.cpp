/*
 * Passes the simulator's replies to the writer, either at once when unpaced or through a byte
 * queue that the timer drains one byte per tick; send and tick share queue_ and timer_.
 */
#include "apps/sim/ChunkPacer.h"

namespace qr {

namespace {
// Long enough for each byte to arrive as a read of its own.
constexpr int kPaceMs = 1;
} // namespace

ChunkPacer::ChunkPacer(Writer writer, bool paced) : writer_(std::move(writer)), paced_(paced) {
    timer_.setInterval(kPaceMs);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { tick(); });
}

void ChunkPacer::send(UnitSimulator::Replies replies) {
    if (!paced_) {
        for (const auto& chunk : replies)
            writer_(chunk);
        return;
    }
    for (const auto& chunk : replies)
        queue_.insert(queue_.end(), chunk.begin(), chunk.end());
    // A timer that is already running keeps its beat; the tick that finds queue_ empty stops it.
    if (!queue_.empty() && !timer_.isActive())
        timer_.start();
}

void ChunkPacer::slowDown(int intervalMs) {
    paced_ = true;
    timer_.setInterval(intervalMs);
}

void ChunkPacer::clear() {
    queue_.clear();
    timer_.stop();
}

void ChunkPacer::tick() {
    if (queue_.empty()) {
        timer_.stop();
        return;
    }
    const UnitSimulator::Chunk one{queue_.front()};
    queue_.pop_front();
    writer_(one);
}

} // namespace qr

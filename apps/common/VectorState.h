#pragma once

namespace qr {

// Some start-up code of the platform leaves the upper halves of the wide
// vector registers dirty on processors with AVX; every later SSE
// instruction (cos, log, most arithmetic) then pays a transition penalty,
// about 18 times slower on the machines we measured. Clearing the state
// once after the application object exists removes it. Does nothing on
// processors without AVX.
void clearUpperVectorState();

} // namespace qr

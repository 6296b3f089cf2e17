/*
 * Runs vzeroupper on x86 builds when the processor reports AVX, otherwise nothing.
 */
#include "apps/common/VectorState.h"

namespace qr {

void clearUpperVectorState() {
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper" ::: "memory");
#endif
}

} // namespace qr

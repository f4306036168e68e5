// What the processor offers beyond the base that every machine of the installer has (an i686
// without vector extensions), asked of the processor itself at run time.
#pragma once

namespace imageseal
{

// SSE2's 128-bit integer operations.
bool HasSse2();

// SSE2 and PCLMULQDQ, the carry-less multiplication of two 64-bit halves.
bool HasCarrylessMultiply();

}  // namespace imageseal

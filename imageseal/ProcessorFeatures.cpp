#include "ProcessorFeatures.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace imageseal
{
namespace
{

// CPUID leaf 1's feature flags, or none where the processor has no CPUID (some 486s):
// __get_cpuid tries the instruction's flag in EFLAGS first.
void FeatureFlags(unsigned& ecx, unsigned& edx)
{
    ecx = edx = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        ecx = edx = 0;
#endif
}

const unsigned kSse2InEdx = 1u << 26;
const unsigned kPclmulqdqInEcx = 1u << 1;

}  // namespace

// Every Windows this installer runs on saves the XMM registers across thread switches, so
// the processor's word is enough.
bool HasSse2()
{
    unsigned ecx, edx;
    FeatureFlags(ecx, edx);
    return (edx & kSse2InEdx) != 0;
}

bool HasCarrylessMultiply()
{
    unsigned ecx, edx;
    FeatureFlags(ecx, edx);
    return (edx & kSse2InEdx) != 0 && (ecx & kPclmulqdqInEcx) != 0;
}

}  // namespace imageseal

#include "Crc32.h"

#include "Crc32Folding.h"
#include "Crc32Table.h"
#include "ProcessorFeatures.h"

namespace imageseal
{

bool Crc32::CanFold()
{
#if IMAGESEAL_CAN_FOLD
    return HasCarrylessMultiply();
#else
    return false;
#endif
}

Crc32::Crc32() : Crc32(Method::Folding)
{
}

Crc32::Crc32(Method method)
    : m_method(method == Method::Folding && CanFold() ? Method::Folding : Method::Table)
{
    // The table does the folding's last block and its tail too.
    MakeCrc32Table();
}

void Crc32::Add(const uint8_t* bytes, size_t count)
{
#if IMAGESEAL_CAN_FOLD
    if (m_method == Method::Folding)
    {
        m_state = AddByFolding(m_state, bytes, count);
        return;
    }
#endif
    m_state = AddByTable(m_state, bytes, count);
}

}  // namespace imageseal

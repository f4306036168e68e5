// Bodies written by hand, with what they must expand to worked out from the format's rules:
// the packer's own output never exercises every corner an expander has to handle.

#include <gtest/gtest.h>

#include "expand_in_memory.h"
#include "reference_expand.h"
#include "szdd_file.h"
#include "test_inputs.h"

namespace
{

using szdd_test::bytesOf;
using Bytes = std::vector<std::uint8_t>;

struct HandmadeBody
{
    const char* name;
    Bytes body;
    Bytes expanded;
};

// Eight-literal groups holding `literals`, then a final group: `lastControl`, then `tail`.
Bytes literalGroups(const Bytes& literals, std::uint8_t lastControl, const Bytes& tail)
{
    Bytes body;
    for (std::size_t i = 0; i < literals.size(); i += 8)
    {
        body.push_back(0xFF);
        body.insert(body.end(), literals.begin() + i, literals.begin() + i + 8);
    }
    body.push_back(lastControl);
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}

Bytes concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Bytes kWindowFull = szdd_test::randomBytes(4096, 21);
const Bytes kTwenty = bytesOf("abcdefghijklmnopqrst");

std::vector<HandmadeBody> handmadeBodies()
{
    return {
        { "Empty", {}, {} },
        { "EndsInsideGroup", { 0x07, 'x', 'y', 'z' }, bytesOf("xyz") },
        { "ControlByteWithNoItems", literalGroups(bytesOf("01234567"), 0x00, {}), bytesOf("01234567") },
        // Ring 0 to 17, never written yet: all blanks.
        { "ReferenceIntoBlanks", { 0x00, 0x00, 0x0F }, Bytes(18, ' ') },
        // Ring 4075 lies five bytes before the first write at 4080: blanks, then A, B, then
        // the reference's own first bytes.
        { "ReferenceFromBlanksIntoOutput", { 0x03, 'A', 'B', 0xEB, 0xF7 }, bytesOf("AB     AB   ") },
        // Ring 4080 after 2 bytes is 2 back, copied 10 times over its own output.
        { "OverlappingReference", { 0x03, 'a', 'b', 0xF0, 0xF7 }, bytesOf("abababababab") },
        // After 4096 bytes the write position is back at 4080: the byte about to be replaced.
        { "ReferenceAtWindowDistance", literalGroups(kWindowFull, 0x00, { 0xF0, 0xFF }),
          concat(kWindowFull, Bytes(kWindowFull.begin(), kWindowFull.begin() + 18)) },
        // After 20 bytes the write position is 4; ring 4094 is 6 back and the copy wraps.
        { "ReferenceAcrossRingEnd",
          literalGroups(bytesOf("abcdefghijklmnop"), 0x0F, { 'q', 'r', 's', 't', 0xFE, 0xF5 }),
          concat(kTwenty, bytesOf("opqrstop")) },
    };
}

void PrintTo(const HandmadeBody& c, std::ostream* os)
{
    *os << c.name;
}

class HandmadeBodyTest : public testing::TestWithParam<HandmadeBody>
{
};

TEST_P(HandmadeBodyTest, ExpandsAsTheRulesSay)
{
    const HandmadeBody& c = GetParam();
    const Bytes file = szdd_test::szddFile(static_cast<std::uint32_t>(c.expanded.size()), c.body);
    EXPECT_EQ(szdd::expand(file.data(), file.size()), c.expanded);
    // The plain expander that the other tests and the fuzzer trust must agree.
    EXPECT_EQ(szdd_test::referenceExpand(file), c.expanded);
}

INSTANTIATE_TEST_SUITE_P(Bodies, HandmadeBodyTest, testing::ValuesIn(handmadeBodies()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

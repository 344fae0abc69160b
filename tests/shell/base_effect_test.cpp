// What the host's effect base class does for an effect that overrides
// nothing, called through the raw slots.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "host/effect_slots.h"
#include "shell/qv_effect.h"

namespace {
// Counts frees in the whole program, not just those of effects, so tests compare two readings
// taken close together. Atomic because any thread may free memory.
std::atomic<int> globalDeletes{0};

// All replaced forms of delete end here, so whichever one the compiler picks is counted. Deleting
// null frees nothing and does not count.
void CountedFree(void* pointer)
{
    if (pointer != nullptr)
        ++globalDeletes;
    std::free(pointer);
}
}  // namespace

// Counts frees so that slot 0 can be seen to free, or not. New is replaced
// too, so that both sides use the same heap.
void* operator new(std::size_t size)
{
    // malloc may return null for size 0, but new must give a valid pointer, so at least one byte
    // is requested.
    if (void* pointer = std::malloc(size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* pointer) noexcept
{
    CountedFree(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    CountedFree(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept
{
    CountedFree(pointer);
}

namespace velmora {
namespace {

struct Call {
    int32_t opcode;
    intptr_t a;
    intptr_t b;
};
std::vector<Call> calls;

// Stands in for the host. The result is derived from the opcode, so a test can tell that it came
// back unchanged: opcode 2 answers 1002.
int32_t RecordingCallback(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
{
    calls.push_back({opcode, a, b});
    return 1000 + opcode;
}

// Overrides nothing, so that each slot reaches the base class's own behaviour; the odd arguments
// are easy to recognise in its fields.
class BareEffect : public QVEffect {
public:
    BareEffect() : QVEffect(&RecordingCallback, 0x1234, reinterpret_cast<NativeWindow>(0x5678)) {}
};

class BaseEffectTest : public ::testing::Test {
protected:
    // The effect is built by the member initializer, which runs before SetUp, so calls made during
    // construction are dropped here.
    void SetUp() override { calls.clear(); }
    BareEffect* effect = new BareEffect;
    host::EffectSlots slots{effect};
    void TearDown() override
    {
        // Destroys and frees through slot 0, as flag bit 0 asks for both. A test that has already
        // given the effect back sets the pointer to null.
        if (effect != nullptr)
            slots.DeletingDestructor(1);
    }
};

TEST_F(BaseEffectTest, BasePartHoldsTheConstructionArguments)
{
    EXPECT_EQ(effect->hostArg, 0x1234);
    EXPECT_EQ(effect->parentWindow, reinterpret_cast<NativeWindow>(0x5678));
    EXPECT_EQ(effect->reservedByte, 0);
    EXPECT_EQ(effect->reservedWords[0], 0);
    EXPECT_EQ(effect->reservedWords[1], 0);
    EXPECT_EQ(effect->reservedTwo, 2);
}

TEST_F(BaseEffectTest, RelaysPassArgumentsAndResultsThrough)
{
    EXPECT_EQ(slots.Relay2(7, -8), 1002);
    EXPECT_EQ(slots.Relay3(9, 10), 1003);
    // These two take no arguments; the opcode in the result and in the record shows which request
    // was sent.
    EXPECT_EQ(slots.Request129(), 1129);
    EXPECT_EQ(slots.Request130(), 1130);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].opcode, 2);
    EXPECT_EQ(calls[0].a, 7);
    EXPECT_EQ(calls[0].b, -8);
    EXPECT_EQ(calls[1].opcode, 3);
    EXPECT_EQ(calls[1].a, 9);
    EXPECT_EQ(calls[1].b, 10);
    EXPECT_EQ(calls[2].opcode, 129);
    EXPECT_EQ(calls[3].opcode, 130);
}

TEST_F(BaseEffectTest, QueriesReturnTheBaseResultsAndWriteNothing)
{
    // Buffers and values start with recognisable contents, so a base method that wrote to them
    // would be noticed.
    char text[8] = "unset";
    EXPECT_FALSE(slots.GetPinName(0, 0, text));
    slots.GetName(text);
    EXPECT_STREQ(text, "unset");
    uint8_t record[20] = {};
    EXPECT_EQ(slots.DescribePin(1, record), 0);
    EXPECT_EQ(record[4], 0);
    int32_t value = 5;
    EXPECT_EQ(slots.GetParameter(0, &value), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(slots.GetEditorWindow(), nullptr);
    PinFormat format{};
    EXPECT_EQ(slots.ChangePinType(&format), 0);
    double step = 1.0;
    EXPECT_EQ(slots.StepParameter(2, 1, 3, &step), 0);
    // The base Process returns 1 even without pins, whereas most queries here return 0.
    EXPECT_EQ(slots.Process(nullptr, nullptr), 1);
    EXPECT_EQ(slots.Reserved14(1), 0);
    EXPECT_EQ(slots.Reserved15(1, 2, 3, 4, 5, 6, 7), 1);
    EXPECT_EQ(slots.Reserved16(1, 2), 1);
    const int32_t eleven[11] = {};
    EXPECT_EQ(slots.Reserved23(eleven), 0);
    slots.Start();
    slots.Stop();
    slots.SaveState();
    slots.LoadState();
    slots.SetSampleRate(48000, 1);
    slots.SetPinValue(3, 1);
    slots.SetParameter(0, &value);
    slots.RegisterProperties();
    slots.Reserved21(1, 2, 3);
    EXPECT_TRUE(calls.empty()) << "none of these call the host";
}

TEST_F(BaseEffectTest, SlotZeroFreesOnlyWithFlagBitZero)
{
    // Read right before the calls, so that the frees of construction are not counted.
    const int before = globalDeletes.load();
    EXPECT_EQ(slots.DeletingDestructor(0), effect);
    EXPECT_EQ(globalDeletes.load(), before) << "flag 0 destroys without freeing";
    // The memory is still ours: give it back through slot 0 with the bit set.
    EXPECT_EQ(slots.DeletingDestructor(1), effect);
    EXPECT_EQ(globalDeletes.load(), before + 1);
    // Keeps TearDown from destroying and freeing the effect again.
    effect = nullptr;
}

}  // namespace
}  // namespace velmora

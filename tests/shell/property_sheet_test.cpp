// The property records byte by byte, and the values the host reads back.

#include <cstring>

#include "tests/shell/effect_fixture.h"

namespace velmora::testing {
namespace {

using PropertySheet = EffectFixture;

// Checks the property records handed over at registration, the descriptors they point to, and the
// values read back by index. The fixture's log keeps a copy of each record's bytes, and
// Registrations picks the kAddProperty entries out of it; its pointers hold only until the log is
// cleared or grows. A descriptor pointer in such a copy still refers to the effect's memory, so
// the descriptor test uses a callback of its own that copies descriptors during the call. Results
// are matched by registration position, which is not the parameter index.
std::vector<const HostCall*> Registrations(const std::vector<HostCall>& calls)
{
    std::vector<const HostCall*> result;
    for (const HostCall& call : calls)
        if (call.opcode == opcode::kAddProperty)
            result.push_back(&call);
    return result;
}

// Copies the bytes out instead of casting the pointer, because an offset in a byte buffer need not
// be aligned for T. The caller must make sure that offset plus the size of T lies within the
// buffer.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// The reference points into the call's own bytes, so it must not outlive the log entry.
const PropertyRecord& RecordOf(const HostCall& call)
{
    return *reinterpret_cast<const PropertyRecord*>(call.record.data());
}

TEST_F(PropertySheet, TwelveRecordsInOrder)
{
    const struct {
        const char* name;
        // The sizes follow from the value types: 240 is 30 curve doubles of 8 bytes, 60 is a whole
        // pin format record. A descriptorKind of 0 means that the record must have no descriptor;
        // the layouts of the others are compared in the descriptor test.
        int32_t kind, size, index, registerArg, descriptorKind;
    } expected[] = {
        {"View Bars ", 9, 4, 11, 1, 4},
        {"FFT Out Range (Lim Inf)", 4, 4, 12, 1, 1},
        {"Link Bands ", 9, 4, 2, 1, 4},
        {"EqCurve", 14, 240, 7, 1, 6},
        {"Flat EqCurve", 9, 4, 8, 1, 3},
        {"Current channel [1-6]", 4, 4, 4, 1, 1},
        {"FIR Resolution", 4, 4, 9, 1, 2},
        {"Algorithm", 4, 4, 5, 1, 2},
        {"Master Gain [dB] ", 7, 8, 3, 1, 1},
        {"Mute ", 9, 4, 1, 1, 4},
        {"Bypass ", 9, 4, 0, 1, 4},
        {"Pin Type", 10, 60, 10, 0, 0},
    };
    effect->RegisterProperties();
    const auto registrations = Registrations(calls);
    // Stops the test here on a mismatch, as the loop below indexes twelve entries.
    ASSERT_EQ(registrations.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const HostCall& call = *registrations[i];
        const PropertyRecord& record = RecordOf(call);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(call.a, expected[i].registerArg);
        EXPECT_STREQ(record.name, expected[i].name);
        // The record is zeroed before it is filled: nothing after the name.
        const size_t nameLength = std::strlen(expected[i].name);
        for (size_t b = nameLength; b < kPropertyTextSize; ++b)
            ASSERT_EQ(call.record[b], 0) << "name byte " << b;
        EXPECT_EQ(record.enabled, 1);
        EXPECT_EQ(record.kind, expected[i].kind);
        EXPECT_EQ(record.valueSize, expected[i].size);
        EXPECT_EQ(record.index, expected[i].index);
        if (expected[i].descriptorKind == 0) {
            EXPECT_EQ(record.descriptor, nullptr);
        }
    }
}

TEST_F(PropertySheet, FirResolutionIsDisabledUnderTheBiquadAlgorithm)
{
    effect->SetAlgorithm(algorithm::kBiquad);
    ClearCalls();
    effect->RegisterProperties();
    const auto registrations = Registrations(calls);
    ASSERT_EQ(registrations.size(), 12u);
    // Positions 6 and 7 in registration order are the FIR resolution and the algorithm; the
    // algorithm has to stay enabled or the user could not switch back.
    EXPECT_EQ(RecordOf(*registrations[6]).enabled, 0);
    EXPECT_EQ(RecordOf(*registrations[7]).enabled, 1);
}

// The descriptors are checked while the effect's memory still holds them:
// the host is called with the record, so a copying callback sees it whole.
std::vector<std::vector<uint8_t>> descriptorCopies;
// One entry for each registered property, holding an item's text and the value its pointer led to;
// it stays empty for properties that are not lists.
std::vector<std::vector<std::pair<std::string, int32_t>>> itemCopies;

int32_t CopyingCallback(QVEffect*, int32_t opcode, intptr_t, intptr_t b)
{
    if (opcode != opcode::kAddProperty)
        return opcode == opcode::kGetStreamValue ? 44100 : 0;
    // The host interface passes the record's address as an integer in the last argument.
    const auto* record = reinterpret_cast<const PropertyRecord*>(b);
    std::vector<uint8_t> bytes;
    std::vector<std::pair<std::string, int32_t>> items;
    if (record->descriptor != nullptr) {
        const auto* first = static_cast<const uint8_t*>(record->descriptor);
        int32_t size;
        std::memcpy(&size, first + 4, 4);
        // A list gives 16 as its own size, as checked below, so its copy takes the size of the
        // struct; the other kinds are copied by the size in their second word.
        const size_t copied = *reinterpret_cast<const int32_t*>(first) == descriptor_kind::kList
                                  ? sizeof(ListDescriptor)
                                  : static_cast<size_t>(size);
        bytes.assign(first, first + copied);
        if (*reinterpret_cast<const int32_t*>(first) == descriptor_kind::kList) {
            const auto* list = static_cast<const ListDescriptor*>(record->descriptor);
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(&list->items[1]) - reinterpret_cast<const uint8_t*>(list->items),
                      288)
                << "items are 288 bytes apart";
            for (int32_t i = 0; i < list->itemCount; ++i)
                items.emplace_back(list->items[i].text, *list->items[i].value);
        }
    }
    // Both vectors get an entry even when there is no descriptor, as for the pin type; otherwise
    // later positions would no longer match the registration order.
    descriptorCopies.push_back(bytes);
    itemCopies.push_back(items);
    return 0;
}

TEST(PropertyDescriptors, ByteLayouts)
{
    // The copies are globals, so a repeated run in the same process would otherwise add to the old
    // ones and fail the count of 12.
    descriptorCopies.clear();
    itemCopies.clear();
    PlugIn* effect = new PlugIn(&CopyingCallback, 0, nullptr);
    effect->RegisterProperties();
    // The effect can go before the checks, because from here on only the copies are read.
    effect->DeletingDestructor(1);
    ASSERT_EQ(descriptorCopies.size(), 12u);

    const auto& viewBars = descriptorCopies[0];
    // The size adds up as two words of 4, two texts of 280 bytes at 8 and 288, and a last word at
    // 568: 8 + 560 + 4 = 572.
    ASSERT_EQ(viewBars.size(), 572u);
    EXPECT_EQ(At<int32_t>(viewBars, 0), 4);
    EXPECT_EQ(At<int32_t>(viewBars, 4), 572);
    EXPECT_STREQ(reinterpret_cast<const char*>(&viewBars[8]), "ON");
    EXPECT_STREQ(reinterpret_cast<const char*>(&viewBars[288]), "OFF");
    EXPECT_EQ(At<int32_t>(viewBars, 568), 0);

    const struct {
        // Registration positions again: 1 is the FFT range, 5 the current channel, 8 the master
        // gain. The maximum is stored at 16, before the minimum at 24.
        size_t property;
        double maximum, minimum;
    } ranges[] = {{1, -20.0, -200.0}, {5, 6.0, 1.0}, {8, 12.0, -12.0}};
    for (const auto& range : ranges) {
        const auto& bytes = descriptorCopies[range.property];
        ASSERT_EQ(bytes.size(), 32u) << range.property;
        EXPECT_EQ(At<int32_t>(bytes, 0), 1);
        EXPECT_EQ(At<int32_t>(bytes, 4), 32);
        EXPECT_EQ(bytes[8], 1);
        EXPECT_EQ(At<int32_t>(bytes, 12), 0);
        EXPECT_EQ(At<double>(bytes, 16), range.maximum);
        EXPECT_EQ(At<double>(bytes, 24), range.minimum);
    }

    const auto& curve = descriptorCopies[3];
    ASSERT_EQ(curve.size(), 40u);
    EXPECT_EQ(At<int32_t>(curve, 0), 6);
    EXPECT_EQ(At<int32_t>(curve, 4), 40);
    EXPECT_EQ(At<int32_t>(curve, 8), 1);
    EXPECT_EQ(At<int32_t>(curve, 12), 0);
    for (size_t b = 16; b < 36; ++b)
        EXPECT_EQ(curve[b], 0) << b;
    EXPECT_EQ(At<int32_t>(curve, 36), 20);

    const auto& button = descriptorCopies[4];
    // One text of 280 bytes after the two leading words ends at 288, and two more words make 296.
    ASSERT_EQ(button.size(), 296u);
    EXPECT_EQ(At<int32_t>(button, 0), 3);
    EXPECT_EQ(At<int32_t>(button, 4), 296);
    EXPECT_STREQ(reinterpret_cast<const char*>(&button[8]), "Flat");
    EXPECT_EQ(At<int32_t>(button, 288), 80);
    EXPECT_EQ(At<int32_t>(button, 292), 0);

    const auto& resolutionList = descriptorCopies[6];
    EXPECT_EQ(At<int32_t>(resolutionList, 0), 2);
    EXPECT_EQ(At<int32_t>(resolutionList, 4), 16);
    EXPECT_EQ(At<int32_t>(resolutionList, 8), 7);
    // The list runs from the longest length to the shortest, and shorter numbers are padded with
    // leading spaces to five characters, so the spaces are part of the expected text.
    const std::vector<std::pair<std::string, int32_t>> resolutions = {
        {"16384", 16384}, {" 8192", 8192}, {" 4096", 4096}, {" 2048", 2048},
        {" 1024", 1024},  {"  512", 512},  {"  256", 256}};
    EXPECT_EQ(itemCopies[6], resolutions);
    const std::vector<std::pair<std::string, int32_t>> algorithms = {{"FIR Equalizer", 0}, {"BiQuad Equalizer", 1}};
    EXPECT_EQ(At<int32_t>(descriptorCopies[7], 8), 2);
    EXPECT_EQ(itemCopies[7], algorithms);
}

TEST_F(PropertySheet, GetParameterWritesEachValue)
{
    // Nearly every value is moved off its default, so that a getter returning a constant or the
    // wrong field is noticed.
    effect->SetBypass(1);
    effect->SetMute(1);
    effect->SetLinkBands(1);
    effect->SetMasterGain(-3.5);
    effect->SetCurrentChannel(4);
    // Preset and curve are read from the current channel. Channel 4 was selected above, so its
    // state is channels[3].
    effect->channels[3].presetIndex = 2;
    effect->channels[3].curve[29] = 7.5;
    effect->SetViewBars(1);
    effect->SetFftFloor(-90);

    int32_t word = -1;
    double gain = 0;
    EXPECT_EQ(effect->GetParameter(parameter::kBypass, &word), 1);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(effect->GetParameter(parameter::kMute, &word), 1);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(effect->GetParameter(parameter::kLinkBands, &word), 1);
    EXPECT_EQ(word, 1);
    EXPECT_EQ(effect->GetParameter(parameter::kMasterGain, &gain), 1);
    EXPECT_EQ(gain, -3.5);
    EXPECT_EQ(effect->GetParameter(parameter::kCurrentChannel, &word), 1);
    EXPECT_EQ(word, 4);
    EXPECT_EQ(effect->GetParameter(parameter::kAlgorithm, &word), 1);
    EXPECT_EQ(word, 0);
    EXPECT_EQ(effect->GetParameter(parameter::kPreset, &word), 1);
    EXPECT_EQ(word, 2);
    double curve[30] = {};
    EXPECT_EQ(effect->GetParameter(parameter::kCurve, curve), 1);
    EXPECT_EQ(curve[29], 7.5);
    EXPECT_EQ(effect->GetParameter(parameter::kFirResolution, &word), 1);
    EXPECT_EQ(word, 4096);
    EXPECT_EQ(effect->GetParameter(parameter::kViewBars, &word), 0) << "written, but the result stays 0";
    EXPECT_EQ(word, 1);
    EXPECT_EQ(effect->GetParameter(parameter::kFftFloor, &word), 0);
    EXPECT_EQ(word, -90);
    // A marker that shows whether the getter wrote anything: flattening has no value to read, and
    // 13 is one past the highest index, 12.
    word = 1234;
    EXPECT_EQ(effect->GetParameter(parameter::kFlatten, &word), 0);
    EXPECT_EQ(word, 1234);
    EXPECT_EQ(effect->GetParameter(13, &word), 0);
    EXPECT_EQ(word, 1234);
}

TEST_F(PropertySheet, PinTypeIsTheHostsRecordCopiedWhole)
{
    pinFormatBits = 0x21;
    blockLength = 333;
    uint8_t out[60];
    // The fill differs from zero, so the zero checks on the first and last byte fail if the copy
    // stops short of 60 bytes.
    std::memset(out, 0xCD, sizeof out);
    ClearCalls();
    EXPECT_EQ(effect->GetParameter(parameter::kPinType, out), 1);
    // The effect keeps no copy of its own to answer from: reading the pin type makes exactly one
    // request to the host, for pin 0.
    EXPECT_EQ(Opcodes(), (std::vector<int32_t>{opcode::kGetPinFormat}));
    EXPECT_EQ(calls[0].a, 0);
    PinFormat copy;
    std::memcpy(copy.bytes, out, sizeof out);
    EXPECT_EQ(copy.Format(), 0x21);
    EXPECT_EQ(copy.BlockLength(), 333);
    EXPECT_EQ(out[0], 0) << "the record was zeroed before the host filled it";
    EXPECT_EQ(out[59], 0);
}

}  // namespace
}  // namespace velmora::testing

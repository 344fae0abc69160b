// The preset folder from arbitrary bytes: a folder of files with fuzzed names
// and contents is listed, then fuzzed saves, renames, deletes and reloads run
// on it. After every step the table must be safe to use.
//
// Input: flags byte (bit 0: the folder exists), operation count, operations
// (kind, slot, name length, name), then files (name length, name, 16-bit
// content length, content) to the end.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "presets/builtin_curves.h"
#include "presets/memory_file_system.h"
#include "presets/preset_store.h"

using namespace velmora;

namespace {

constexpr char kFolder[] = "presets";

// A cursor over the fuzz input that never reads past its end: Byte gives 0 there and Text stops
// short, so a truncated input still runs as a valid one.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Text(size_t length)
    {
        std::string text;
        while (length-- > 0 && !Empty())
            text.push_back(static_cast<char>(Byte()));
        return text;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Counts the store's callbacks. The main loop compares notifications with the result of each save,
// rename and delete.
class CountingUi final : public PresetUi {
public:
    void ShowMessage(MessageOwner, const char* title, const char* text) override
    {
        FUZZ_CHECK(title != nullptr && text != nullptr);
    }
    void PresetListChanged() override { ++listChanges; }
    void PresetRowRenamed(int32_t) override { ++listChanges; }
    void PresetSelectionChanged() override { ++notifications; }
    int listChanges = 0;
    int notifications = 0;
};

// Static storage outlives a single run, so each run sets presetIndex and curve anew before the
// store sees them.
ChannelState channels[kChannelCount];

// Searches only the array's own bytes, so a missing terminator is found without reading beyond it.
bool Terminated(const char* text, size_t size)
{
    return std::memchr(text, '\0', size) != nullptr;
}

// The invariants that hold after a load and after every operation: built-in rows first, then rows
// backed by files, then blank rows up to the table's end.
void CheckTable(const PresetStore& store)
{
    FUZZ_CHECK(store.presetCount >= kBuiltInPresetCount && store.presetCount <= kPresetSlotCount);
    for (int32_t i = 0; i < kPresetSlotCount; ++i) {
        const PresetSlot& slot = store.presets[i];
        FUZZ_CHECK(Terminated(slot.name, sizeof slot.name));
        FUZZ_CHECK(Terminated(slot.fileName, sizeof slot.fileName));
        if (i >= store.presetCount) {
            // Rows past the count must be fully blank, so that no curve or name of a removed
            // preset lingers.
            FUZZ_CHECK(slot.curve == nullptr && slot.name[0] == '\0' && slot.fileName[0] == '\0');
            continue;
        }
        FUZZ_CHECK(slot.curve != nullptr);
        for (double gain : *slot.curve)
            FUZZ_CHECK(std::isfinite(gain) && gain >= -18.0 && gain <= 18.0);
        if (i < kBuiltInPresetCount) {
            FUZZ_CHECK(std::strcmp(slot.name, kBuiltInCurves[i].name) == 0 && slot.fileName[0] == '\0');
            FUZZ_CHECK(*slot.curve == kBuiltInCurves[i].gainsDb);
        } else {
            FUZZ_CHECK(slot.fileName[0] != '\0');
            // The name is the file name without its extension, cut to fit.
            const std::string fileName = slot.fileName;
            // Only the last dot counts: "a.b.txt" gives "a.b". Without a dot rfind returns npos
            // and the whole name is kept.
            const std::string stem = fileName.substr(0, fileName.rfind('.'));
            // A prefix match, since a long stem may have been cut: "Roc" passes for "Rock", but a
            // name longer than its stem fails.
            FUZZ_CHECK(stem.compare(0, std::strlen(slot.name), slot.name) == 0);
        }
    }
    // A channel's index is held to the table's size, not to presetCount, so one that names a blank
    // row passes.
    for (const ChannelState& channel : channels)
        FUZZ_CHECK(channel.presetIndex == kNoPreset
                   || (channel.presetIndex >= 0 && channel.presetIndex < kPresetSlotCount));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Bytes input(data, size);
    MemoryFileSystem fileSystem;
    const uint8_t flags = input.Byte();
    if ((flags & 1) != 0)
        fileSystem.MakeFolder(kFolder);
    // Operations are decoded up front because the files take up the rest of the input; they run
    // only after the folder is filled.
    struct Operation {
        uint8_t kind;
        int32_t slot;
        std::string name;
    };
    Operation operations[8];
    // The remainder is 0 to 8, which the array of 8 just holds.
    const int operationCount = input.Byte() % 9;
    for (int i = 0; i < operationCount; ++i) {
        operations[i].kind = input.Byte();
        // The signed cast lets negative slots through as well: byte 255 becomes -1 and 200 becomes
        // -56.
        operations[i].slot = static_cast<int8_t>(input.Byte());
        operations[i].name = input.Text(input.Byte());
    }
    // Each pass consumes at least the name length byte, so the loop ends.
    while (!input.Empty()) {
        std::string name = input.Text(input.Byte());
        // A folder listing never holds these in a name.
        for (char& c : name) {
            if (c == '\0' || c == kPathSeparator)
                c = '_';
        }
        const size_t length = input.Byte() | static_cast<size_t>(input.Byte()) << 8;
        // The text ends with the input: a stated length of 1000 with 10 bytes left makes a file of
        // 10 bytes.
        const std::string content = input.Text(length);
        fileSystem.PutFile(std::string(kFolder) + kPathSeparator + name,
                           std::vector<uint8_t>(content.begin(), content.end()));
    }

    PresetSlot presets[kPresetSlotCount];
    int32_t presetCount = 0;
    char presetFolder[kFolderPathSize] = {};
    std::strcpy(presetFolder, kFolder);
    for (int c = 0; c < kChannelCount; ++c) {
        // Bit 1 of the flags starts all channels without a preset; otherwise channel 0 starts at
        // index 4, channel 1 at 5 and so on.
        channels[c].presetIndex = flags & 2 ? kNoPreset : 4 + c;
        // A different flat curve for each channel, so that their curves can be told apart.
        channels[c].curve.fill(static_cast<double>(c));
    }
    // The upper six flag bits choose the current channel; the remainder keeps it in range.
    int32_t currentIndex = (flags >> 2) % kChannelCount;
    CountingUi ui;
    UnsharedPresets unshared;
    const PresetStore store{presets, presetCount, presetFolder, channels, currentIndex, fileSystem, ui, unshared};

    // The first load must precede the first check, which expects the built-in rows in a table that
    // starts with a count of 0.
    LoadPresetList(store);
    CheckTable(store);
    for (int i = 0; i < operationCount; ++i) {
        const Operation& operation = operations[i];
        const int before = ui.notifications;
        int32_t result = 0;
        switch (operation.kind % 4) {
        case 0:
            result = SaveCurvePreset(store);
            break;
        case 1:
            // A zero byte inside the fuzzed name ends it early here, as c_str() is read up to the
            // first one.
            result = RenamePreset(store, operation.slot, operation.name.c_str());
            break;
        case 2:
            result = DeletePreset(store, operation.slot);
            break;
        default:
            LoadPresetList(store);
            // A reload returns no count, so -1 skips the comparison below.
            result = -1;
            break;
        }
        // A result of 0 or more is the exact number of selection notifications the operation must
        // have sent: 0 means none, 1 means one.
        if (result >= 0)
            FUZZ_CHECK(ui.notifications == before + result);
        CheckTable(store);
    }
    // The table is local to this run, so it is emptied before it goes out of scope.
    EmptyPresetTable(presets);
    return 0;
}

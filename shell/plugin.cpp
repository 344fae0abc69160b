/*
 * Builds and tears down the effect and answers the host's calls on it. Construction takes the
 * host's stream values first, because the filters and the editor need the sample rate, and makes
 * the editor last. The `editor` pointer then leads to the attached seam or to noEditor, and the
 * editor-side state is copied across at each swap. Audio blocks and designs go on to the engine
 * with the current rate.
 */
#include "shell/plugin.h"

#include "engine/design.h"
#include "engine/filter_resources.h"
#include "engine/process.h"
#include "shell/editor_seam.h"
#include "presets/preset_folder.h"
#include "shell/exports.h"

#include <cstdio>
#include <cstring>

namespace velmora {

namespace {
constexpr char kEffectName[] = "KORALIN-6";
constexpr size_t kNameFieldSize = 12;
// A pin name is at most "Output[-2147483648]" long.
constexpr size_t kPinNameBound = 24;
constexpr int32_t kPinValueParameter = 10;
}  // namespace

void CopyEffectName(char* out)
{
    // The name's 9 characters are followed by 3 zero bytes. A name of 12 characters or more would
    // leave the field without a terminator.
    std::strncpy(out, kEffectName, kNameFieldSize);
}

PlugIn::PlugIn(HostCallback hostCallback, intptr_t hostArgument, NativeWindow parent)
    : QVEffect(hostCallback, hostArgument, parent)
{
    FillListValues();
    AskHost();
    // Defaults and the six channel records are the members' initial values.
    ResolvePresetFolder(SystemFileSystem(), presetFolder);
    bandFrequency = kBandCentreHz;
    EmptyPresetTable(presets);
    // Needs the folder resolved and the table emptied by the lines above.
    LoadPresetList(Presets());
    CreateCutFilters(*this, sampleRate);
    CreateBandFilters(*this);
    CreateFirResources(*this, sampleRate, exclusive);
    // Only an editor's display reads the analyser histories.
    analyserInUse = 0;
    // Comes after analyserInUse is cleared, since AttachEditor sets it to 1 and a later clear
    // would undo that.
    editorWindow_ = MakeEditor(*this, parentWindow, static_cast<double>(sampleRate));
}

void PlugIn::FillListValues()
{
    static constexpr int32_t kValues[kListValueCount] = {
        0, 1, kNoPreset, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 256, 512, 1024, 2048, 4096, 8192, 16384};
    std::memcpy(listValues, kValues, sizeof listValues);
}

// The host's answers come before anything else is computed.
void PlugIn::AskHost()
{
    pinValue = CallHost(opcode::kGetStreamValue, kSelectPinValue, 1);
    sampleRate = CallHost(opcode::kGetStreamValue, kSelectSampleRate, 1);
    const bool int32Samples = CallHost(opcode::kGetSampleType, 1, 0) == kSampleTypeInt32;
    fullScale = int32Samples ? kFullScaleInt32 : kFullScaleDefault;
    // Derived from fullScale, so the two must change together.
    fullScaleInv = 1.0 / fullScale;
}

PlugIn::~PlugIn()
{
    FreeWorkBuffers(*this);
    FreeFirResources(*this);
    FreeBandFilters(*this);
    FreeCutFilters(*this);
    EmptyPresetTable(presets);
    // Runs in the body, before any member is destroyed, so a teardown that calls DetachEditor
    // still finds noEditor alive to take the state.
    editorWindow_.reset();
}

PresetStore PlugIn::Presets()
{
    // Built afresh for each use, so that it works with the seam attached at that moment.
    return {presets, presetCount, presetFolder, channels, currentIndex, SystemFileSystem(), presetNotices_, *editor};
}

void PlugIn::PresetNotices::ShowMessage(MessageOwner owner, const char* title, const char* text)
{
    effect_.editor->ShowMessage(owner == MessageOwner::kEditorWindow, title, text);
}

void PlugIn::PresetNotices::PresetListChanged()
{
    effect_.editor->PresetListChanged();
}

void PlugIn::PresetNotices::PresetRowRenamed(int32_t slot)
{
    effect_.editor->PresetRowRenamed(slot);
}

void PlugIn::PresetNotices::PresetSelectionChanged()
{
    effect_.Notify(parameter::kPreset);
}

QVEffect* PlugIn::DeletingDestructor(int32_t flags)
{
    // Without bit 0 only the destructor runs and the storage stays with the caller. With it, the
    // returned pointer is a bare address that must not be followed.
    if ((flags & 1) != 0)
        delete this;
    else
        this->~PlugIn();
    return this;
}

void PlugIn::GetName(char* out)
{
    CopyEffectName(out);
}

bool PlugIn::GetPinName(int32_t pin, int32_t direction, char* out)
{
    // Pins count from 0 but are shown from 1: pin 0 reads "Input[1]".
    if (direction == 0)
        std::snprintf(out, kPinNameBound, "Input[%d]", pin + 1);
    else if (direction == 1)
        std::snprintf(out, kPinNameBound, "Output[%d]", pin + 1);
    return true;
}

int32_t PlugIn::Relay2(int32_t, int32_t)
{
    return Request129();
}

int32_t PlugIn::Relay3(int32_t, int32_t)
{
    return Request130();
}

int32_t PlugIn::DescribePin(int32_t, int32_t direction, void* out)
{
    if (direction != 0 && direction != 1)
        return -1;
    auto* bytes = static_cast<uint8_t*>(out);
    const int32_t two = 2;
    // The record is filled by byte offset: 2 at 4, a zero byte at 8, pinValue at 12 and again at
    // 16. The caller must supply at least 20 bytes; bytes 0 to 3 and 9 to 11 keep their contents.
    std::memcpy(bytes + 4, &two, sizeof two);
    bytes[8] = 0;
    std::memcpy(bytes + 12, &pinValue, sizeof pinValue);
    std::memcpy(bytes + 16, &pinValue, sizeof pinValue);
    return direction;
}

void PlugIn::SetPinValue(int32_t value, int32_t selector)
{
    if (selector != kSelectSampleRate || value == pinValue)
        return;
    pinValue = value;
    CallHost(opcode::kParameterChanged, kPinValueParameter, 0);
}

// The host makes and destroys the editor with the effect, when no other
// thread calls it, so the seam itself is swapped without a lock.
void PlugIn::AttachEditor(EditorSeam& seam)
{
    *seam.Lock() = editor->Snapshot();
    editor = &seam;
    analyserInUse = 1;
}

void PlugIn::DetachEditor()
{
    *noEditor.Lock() = editor->Snapshot();
    // Must happen before the window's seam is destroyed, or later calls would go through a
    // dangling pointer.
    editor = &noEditor;
    analyserInUse = 0;
}

NativeWindow PlugIn::GetEditorWindow()
{
    return editor->Window();
}

int32_t PlugIn::Process(PinBuffer** inputs, PinBuffer** outputs, int32_t)
{
    return ProcessBlock(*this, sampleRate, inputs, outputs);
}

void PlugIn::DesignChannels(int channel)
{
    // The bracket is passed along so a design can open its own section; inside one already held,
    // as in Start, that only nests.
    DesignActive(*this, sampleRate, channel, exclusive);
}

void PlugIn::Notify(int32_t parameterIndex)
{
    // This calls the host, so the caller must not hold the seam's lock.
    CallHost(opcode::kParameterChanged, parameterIndex, 0);
}

}  // namespace velmora

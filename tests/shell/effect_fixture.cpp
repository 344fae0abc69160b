/*
 * Plays the host for an effect made in-process: answers its callback from the fixture's fields,
 * logs each call, and turns that log into checks. The callback reaches the running fixture through
 * one file-level pointer, so that pointer must be set before an effect is constructed and may be
 * cleared only once it is destroyed. A test sets the fields, runs a routine on the effect, then
 * reads the opcodes, the notified indices or the bracket balance since the last clear.
 */
#include "tests/shell/effect_fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace velmora::testing {

namespace {
EffectFixture* current = nullptr;
}

void RecordingEditor::ShowMasterGain(double gainDb)
{
    char text[32];
    std::snprintf(text, sizeof text, "gain %.1f", gainDb);
    Log(text);
}

int32_t EffectFixture::Callback(QVEffect*, int32_t opcode, intptr_t a, intptr_t b)
{
    HostCall call{opcode, a, b, {}};
    const auto* bytes = reinterpret_cast<const uint8_t*>(b);
    // The bytes are copied during the call, because b may point at storage that no longer holds
    // them when the test looks at the log.
    if ((opcode == opcode::kSetInputPinFormat || opcode == opcode::kSetOutputPinFormat) && bytes != nullptr)
        call.record.assign(bytes, bytes + PinFormat::kSize);
    if ((opcode == opcode::kAddProperty || opcode == opcode::kUpdateProperty) && bytes != nullptr)
        call.record.assign(bytes, bytes + sizeof(PropertyRecord));
    current->calls.push_back(call);
    switch (opcode) {
    case opcode::kGetStreamValue: return a == kSelectPinValue ? 0 : current->sampleRate;
    case opcode::kGetSampleType: return current->sampleType;
    case opcode::kWriteChunk:
        current->chunk.insert(current->chunk.end(), bytes, bytes + a);
        return 0;
    case opcode::kReadChunk: {
        // Reading resumes at chunkRead and may come up short: with 10 bytes stored, chunkRead at 8
        // and 4 requested, 2 are copied and 2 is returned. chunkRead must not exceed the chunk's
        // size, as the subtraction is unsigned.
        const size_t available = current->chunk.size() - current->chunkRead;
        const size_t count = std::min(static_cast<size_t>(a), available);
        std::memcpy(reinterpret_cast<void*>(b), current->chunk.data() + current->chunkRead, count);
        current->chunkRead += count;
        return static_cast<int32_t>(count);
    }
    case opcode::kGetPinFormat: {
        auto* format = reinterpret_cast<PinFormat*>(b);
        format->SetFormat(current->pinFormatBits);
        format->SetBlockLength(current->blockLength);
        return 0;
    }
    default: return 0;
    }
}

void EffectFixture::SetUp()
{
    // Set before Remake, because the effect already calls back while it is being constructed.
    current = this;
    Remake();
}

void EffectFixture::TearDown()
{
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    effect = nullptr;
    current = nullptr;
}

void EffectFixture::Remake()
{
    if (effect != nullptr)
        effect->DeletingDestructor(1);
    effect = new PlugIn(&Callback, 0, nullptr);
    // The recorded editor keeps its state over a remake, as a test set it.
    const EditorState kept = editor.Snapshot();
    effect->AttachEditor(editor);
    *editor.Lock() = kept;
    // Drops what construction and attaching logged, so a test sees only its own calls. The chunk
    // and chunkRead are left alone and carry over to the new effect.
    ClearCalls();
}

void EffectFixture::ClearCalls()
{
    calls.clear();
    editor.calls.clear();
}

std::vector<int32_t> EffectFixture::Opcodes(bool withExclusive) const
{
    std::vector<int32_t> opcodes;
    for (const HostCall& call : calls)
        if (withExclusive || (call.opcode != opcode::kEnterExclusive && call.opcode != opcode::kLeaveExclusive))
            opcodes.push_back(call.opcode);
    return opcodes;
}

std::vector<intptr_t> EffectFixture::Notified() const
{
    std::vector<intptr_t> indices;
    for (const HostCall& call : calls)
        if (call.opcode == opcode::kParameterChanged)
            indices.push_back(call.a);
    return indices;
}

void EffectFixture::ExpectBalancedExclusive() const
{
    // Replays the log as a nesting depth: enter, enter, leave, leave gives 1, 2, 1, 0 and fails at
    // the 2.
    int depth = 0;
    for (const HostCall& call : calls) {
        if (call.opcode == opcode::kEnterExclusive) {
            ++depth;
            EXPECT_LE(depth, 1) << "131 inside 131: only the outermost bracket may reach the host";
        } else if (call.opcode == opcode::kLeaveExclusive) {
            --depth;
        } else if (call.opcode == opcode::kParameterChanged || call.opcode == opcode::kUpdateProperty) {
            EXPECT_EQ(depth, 0) << "opcode " << call.opcode << " for " << call.a
                                << " sent inside the exclusive section";
        }
        EXPECT_GE(depth, 0) << "132 without 131";
    }
    EXPECT_EQ(depth, 0) << "131 without 132";
}

}  // namespace velmora::testing

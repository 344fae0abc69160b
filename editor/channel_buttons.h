#pragma once

// The editor's widgets and effect as the grouping and the band selection see
// them: the six channel buttons, the thirty knobs, the curves.

#include "editor/band_selection.h"
#include "editor/grouping.h"

namespace velmora {

class DlgVelmora;

class EditorGroupingPort final : public ChannelButtonsPort, public KnobMarksPort {
public:
    explicit EditorGroupingPort(DlgVelmora& editor) : editor_(editor) {}
    EditorGroupingPort(const EditorGroupingPort&) = delete;
    EditorGroupingPort& operator=(const EditorGroupingPort&) = delete;
    ~EditorGroupingPort() = default;

    int32_t CurrentChannel() const override;
    int32_t ChannelBypass(int32_t channel) const override;
    void SetChannelBypass(int32_t channel, int32_t on) override;
    int32_t ButtonState(int32_t channel) const override;
    int32_t ButtonStateCount(int32_t channel) const override;
    void ShowButtonState(int32_t channel, int32_t state) override;
    void CopyChannelCurve(const EditorSeam::Access& held, int32_t from, int32_t to) override;
    void DesignChannel(int32_t channel) override;
    void SelectChannel(int32_t channel) override;
    void RepaintGraph() override;

    int32_t KnobFrame(int32_t band) const override;
    int32_t KnobFrameCount(int32_t band) const override;
    void ShowKnobFrame(int32_t band, int32_t frame) override;

private:
    DlgVelmora& editor_;
};

}  // namespace velmora

#pragma once

// The display's three response curves as graph data sets: "band" (slot 1),
// "real" (slot 2) and "smooth" (slot 3), recomputed for a channel when they
// are visible. Window thread only.

#include "display/display_host.h"
#include "display/graph/qv_graph.h"
#include "display/response_curves.h"

namespace velmora {

class ResponseView {
public:
    explicit ResponseView(QVGraph& graph);
    ~ResponseView();
    ResponseView(const ResponseView&) = delete;
    ResponseView& operator=(const ResponseView&) = delete;

    // Only the visible curves are computed: the staircase and the target
    // from the given curve of the channel, the "real" one by measuring the
    // channel's running filters inside one host bracket.
    void Update(ResponseCurves& curves, DisplayHost& host, int channel, const EqCurve& curve);
    // The "real" curve takes the response grid's x values (count 200, no y).
    void TakeGridX(const ResponseCurves& curves);

    GraphDataSet* band = nullptr;
    GraphDataSet* real = nullptr;
    GraphDataSet* smooth = nullptr;

private:
    QVGraph& graph_;
};

}  // namespace velmora

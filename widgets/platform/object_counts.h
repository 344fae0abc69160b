#pragma once

// How many objects of each kind this window layer has made and not yet freed,
// for tests that look for leaks. The platform's own resource counters cannot
// serve: Wine does not keep them. Each backend counts at the one place an
// object is made and the one place it is freed, on every thread, so that
// reading the counts costs nothing and works wherever the layer runs.

namespace velmora::platform {

struct ObjectCounts {
    // Windows made by NewWindow, until DeleteWindow destroys them or their
    // parent or owner. Classes added by AddWindowClass until removed.
    int windows = 0;
    int classes = 0;
    // Timers started and neither stopped nor gone with their window.
    int timers = 0;
    // Surfaces: memory surfaces, window surfaces and paint surfaces.
    int surfaces = 0;
    int bitmaps = 0;
    int brushes = 0;
    int pens = 0;
    int fonts = 0;
    // Canvas objects, and the canvas system's starts not yet stopped.
    int canvases = 0;
    int canvasPens = 0;
    int canvasBrushes = 0;
    int pictures = 0;
    // Font families, fonts and string formats that canvas text is drawn with
    // (GDI+ only: the headless backend's text needs none).
    int canvasTextObjects = 0;
    int canvasSystems = 0;
};

ObjectCounts LiveObjects();

}  // namespace velmora::platform

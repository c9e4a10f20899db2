#pragma once

class ChartDrawing;

// The chart plugin, held by the charts on screen. It is loaded for the first of them; a while
// after the last has gone it leaves the process with Qt Charts, and the memory they used is
// given back to the system.
namespace ChartLibrary {

// The plugin for one more chart; none when it cannot be loaded, and then nothing to release.
ChartDrawing* acquire();
// A chart from acquire() is gone.
void release();

} // namespace ChartLibrary

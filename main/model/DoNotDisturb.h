#pragma once

// The daily do-not-disturb window, in minutes after midnight.
namespace DoNotDisturb {
// True when `minute` lies from `from` (inclusive) to `to` (exclusive). A window whose end lies
// before its start passes midnight; equal ends make an empty window.
constexpr bool inWindow(int from, int to, int minute)
{
    if (to < from)
        return minute >= from || minute < to;
    return from <= minute && minute < to;
}
} // namespace DoNotDisturb

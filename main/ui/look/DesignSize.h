#pragma once

// The design's sizes are pixels at a body text of 13 pixels. Where the desktop's text is larger,
// fixed widths and heights grow in the same proportion, so that the text they hold still fits;
// at 13 pixels and below they stay as designed.
namespace DesignSize {

inline constexpr int designBody = 13;

// `size` (0 or more) grown by the factor of a body text of `bodyPixels` to the design's, never
// below 1; rounded up, so that what it holds keeps its room.
int scaled(int size, int bodyPixels);
// The same for the application's font, from which the text styles are sized.
int scaled(int size);

} // namespace DesignSize

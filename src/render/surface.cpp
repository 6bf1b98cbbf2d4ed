/*
 * Turns a row of bars into boxes for one DrawFilledBoxes call; Bars then moves the position.
 */
#include "render/surface.h"

#include <vector>

namespace yorimaru {

void Surface::DrawBars(const BarRow& row, std::span<const Bar> bars) {
    std::vector<Corners> boxes;
    boxes.reserve(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) boxes.push_back(BarBox(row, i, bars[i]));
    DrawFilledBoxes(boxes);
}

}  // namespace yorimaru

#include "render/surface.h"

#include <vector>

namespace yorimaru {

void Surface::DrawBars(const BarRow& row, std::span<const Bar> bars) {
    std::vector<Corners> boxes;
    boxes.reserve(bars.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        const double left = row.x + double(i) * row.pitch;
        const double y1 = row.y + (ReachesTop(bars[i]) ? 0 : row.band);
        const double y2 = row.y + (ReachesBottom(bars[i]) ? 3 : 2) * row.band;
        boxes.push_back({left, y1, left + row.width, y2});
    }
    DrawFilledBoxes(boxes);
}

}  // namespace yorimaru

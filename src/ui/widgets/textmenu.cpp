#include "ui/widgets/textmenu.h"

#include <QStyleOptionMenuItem>

#include <algorithm>

namespace yorimaru {

// The menu measures its items with this option too, so a bold caption has its room.
void TextMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    const auto actions = this->actions();
    if (std::none_of(actions.begin(), actions.end(), [](const QAction* a) {
            return a->isVisible() && !a->isSeparator() && !a->icon().isNull() &&
                   a->isIconVisibleInMenu();
        }))
        option->maxIconWidth = 0;
    if (action && action == defaultAction()) {
        option->font.setBold(true);
        option->fontMetrics = QFontMetrics(option->font);
    }
}

}  // namespace yorimaru

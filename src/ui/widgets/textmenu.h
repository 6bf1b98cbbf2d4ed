#pragma once

#include <QMenu>

namespace yorimaru {

// A menu of captions for actions that the toolbar shows as pictures. QMenu keeps a column for
// the pictures of its actions even where they are not shown in menus; here they take no room
// unless an action shows its picture in menus. The default item, if the menu has one, is shown
// in bold, as Windows does, without touching the action's own font: the same action may stand
// in the regular face in another menu.
class TextMenu final : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace yorimaru

// The help commands of frmMain.
#include "ui/main/mainwindow.h"

#include "platform/help.h"
#include "ui/widgets/paperwidget.h"

#include <QMenu>
#include <QShortcut>

namespace yorimaru {

void MainWindow::BuildHelpMenu() {
    mnuHelpCommand = mnuHelp->addAction(QStringLiteral("目次(&C)"));
    mnuHelpCommand->setObjectName(QStringLiteral("mnuHelpCommand"));
    connect(mnuHelpCommand, &QAction::triggered, this, [this] { HelpCommandClicked(); });
    mnuHelpSerh = mnuHelp->addAction(QStringLiteral("キーワードで検索(&S)..."));
    mnuHelpSerh->setObjectName(QStringLiteral("mnuHelpSerh"));
    connect(mnuHelpSerh, &QAction::triggered, this, [this] { HelpSerhClicked(); });
    // F1 opens the contents; in a dialog in front, F1 opens that dialog's own topic instead.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { HelpCommandClicked(); });
}

void MainWindow::HelpCommandClicked() {
    if (services_.help) services_.help->Contents();
    picPaper->setFocus();
}

void MainWindow::HelpSerhClicked() {
    if (services_.help) services_.help->KeywordSearch();
    picPaper->setFocus();
}

}  // namespace yorimaru

/*
 * Opens the item input dialog on the document and lets it redraw the preview through a callback.
 * The menu command InputGrid also returns the focus to the paper, which OpenItemInput leaves to
 * its caller.
 */
#include "ui/main/mainwindow.h"

#include "platform/modalrunner.h"
#include "ui/input/texteditdialog.h"
#include "ui/widgets/paperwidget.h"

#include <QAction>
#include <QMenu>

namespace yorimaru {

void MainWindow::BuildInputMenu() {
    mnuInputGrid = mnuInput->addAction(QStringLiteral("項目の入力(&I)..."));
    mnuInputGrid->setObjectName(QStringLiteral("mnuInputGrid"));
    mnuInputGrid->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    connect(mnuInputGrid, &QAction::triggered, this, &MainWindow::InputGrid);
}

void MainWindow::InputGrid() {
    OpenItemInput();
    picPaper->setFocus();
}

void MainWindow::OpenItemInput() {
    TextEditDialog dialog(
        app_, services_, [this] { RefreshPreview(); }, this);
    dialog.Postcodes = &postcodes_;
    // Filled after the postcode table is attached and before the dialog runs.
    dialog.Fill();
    services_.modals->Run(dialog);
}

}  // namespace yorimaru

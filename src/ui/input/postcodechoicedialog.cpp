/*
 * Shows a prompt over a list of texts and lets the user pick one. The constructor builds and
 * connects everything, so the caller only runs the dialog and, once it is accepted, asks Chosen
 * for the row, which is an index into the `entries` it passed.
 */
#include "ui/input/postcodechoicedialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace yorimaru {

PostcodeChoiceDialog::PostcodeChoiceDialog(const QString& prompt, const QStringList& entries,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmPostcodeChoice"));
    setWindowTitle(QStringLiteral("郵便番号"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    lstChoices = new QListWidget(this);
    lstChoices->setObjectName(QStringLiteral("lstChoices"));
    lstChoices->addItems(entries);
    // Selecting a row at once lets Enter accept straight away. An empty list has no current row,
    // so Chosen then gives -1.
    if (!entries.isEmpty()) lstChoices->setCurrentRow(0);
    layout->addWidget(lstChoices);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked item is passed by the signal but dropped, as accept takes no argument. The click
    // has already made that row current.
    connect(lstChoices, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

// Reads the list whatever the dialog's result was. A row stays current after cancelling too, so
// the result has to be checked first.
int PostcodeChoiceDialog::Chosen() const { return lstChoices->currentRow(); }

}  // namespace yorimaru

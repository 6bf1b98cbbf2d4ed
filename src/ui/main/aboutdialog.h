#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace yorimaru {

// frmAbout: the program's name, version and copyright line, with one OK button.
class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

    // The opening steps: centred over `owner`, caption and the three texts.
    void Open(const QWidget* owner, const QString& appVersion);

    QLabel* ImgAboutIcon = nullptr;
    QLabel* lblAppname = nullptr;
    QLabel* lblAppVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QPushButton* cmdOk = nullptr;
};

inline const QString kCopyrightLine =
    QStringLiteral("Copyright (C) 2026 Yorimaru for Win developers");

}  // namespace yorimaru

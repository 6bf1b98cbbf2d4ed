#pragma once

#include <QImage>
#include <QWidget>

namespace yorimaru {

// picPaper: the paper of the preview. It keeps its picture in a QImage (the persistent image);
// a paint event only copies it, so nothing is redrawn when the window is uncovered.
class PaperWidget final : public QWidget {
    Q_OBJECT
public:
    explicit PaperWidget(QWidget* parent = nullptr);

    // Sizes the widget (in pixels) and its image (in the screen's device pixels, with their
    // device pixel ratio); an image of a new size starts white, one of the same size keeps its
    // picture. A painter on the image works in the widget's pixels. True when the picture was
    // made anew.
    bool SetPaperSize(const QSize& px);
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

Q_SIGNALS:
    void RightClicked(const QPoint& globalPos);
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

}  // namespace yorimaru

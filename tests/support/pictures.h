#pragma once

#include <QImage>
#include <QRect>

namespace yorimaru::test {

// The pixels of `area` darker than middle grey: the ink of text and lines on white paper.
inline int DarkPixels(const QImage& img, const QRect& area) {
    const QRect r = area.intersected(img.rect());
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += qGray(img.pixel(x, y)) < 128;
    return n;
}

inline int DarkPixels(const QImage& img) { return DarkPixels(img, img.rect()); }

}  // namespace yorimaru::test

#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace yorimaru {

// Where a small dialog goes over its owner, all in twips: centred on the owner, then pushed back
// inside the screen at the right and bottom edges, else at the left and top edges.
// Results are whole twips, halves rounded to even.
QPointF CentredPlace(const QRectF& ownerTwips, const QSizeF& dialogTwips,
                     const QSizeF& screenTwips);

// Moves `dialog` to CentredPlace over `owner` (both top-level frames) on the primary screen;
// its size does not change.
void CentreOverOwner(const QWidget* owner, QWidget* dialog);

}  // namespace yorimaru

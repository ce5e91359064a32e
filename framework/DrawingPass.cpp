/*
 * Records fills and picture drawings as DrawOps. Add drops earlier operations once one opaquely
 * covers the whole size. SameAs and Repeatable let a caller skip a repaint that would change
 * nothing, and ApplyTo replays the list with one painter.
 */
#include "framework/DrawingPass.h"

#include <QPainter>

bool DrawOp::Opaque() const {
  if (IsFill()) return true;  // fill colours carry no alpha
  // An unscaled copy of opaque pixels, wholly from inside the picture, replaces what it covers.
  return !pixels.hasAlphaChannel() && dest.size() == source.size() && pixels.rect().contains(source);
}

bool DrawOp::SameAs(const DrawOp& other) const {
  // Pixels are not compared, so an operation still compares equal after ForgetPixels has emptied
  // it.
  return dest == other.dest && source == other.source && colour == other.colour &&
         pictureId == other.pictureId && pictureVersion == other.pictureVersion && clear == other.clear &&
         smooth == other.smooth && natural == other.natural;
}

void DrawingPass::Add(DrawOp op, QSize size) {
  // For example, an opaque fill of (0,0,100,100) on a 100x100 picture discards every earlier
  // operation.
  if (op.Opaque() && op.dest.contains(QRect(QPoint(0, 0), size))) ops_.clear();
  ops_.push_back(std::move(op));
}

bool DrawingPass::SameAs(const DrawingPass& other) const {
  if (ops_.size() != other.ops_.size()) return false;
  for (size_t i = 0; i < ops_.size(); ++i) {
    if (!ops_[i].SameAs(other.ops_[i])) return false;
  }
  return true;
}

bool DrawingPass::Repeatable(QSize size) const {
  const QRect bounds(QPoint(0, 0), size);
  std::vector<QRect> replaced;
  for (const DrawOp& op : ops_) {
    const QRect area = op.dest & bounds;
    // An opaque operation records its clipped area, even an empty one, and never breaks
    // repeatability itself.
    if (op.Opaque()) {
      replaced.push_back(area);
      continue;
    }
    if (area.isEmpty()) continue;
    bool inside = false;
    // A blending operation must lie wholly inside a single earlier replaced rectangle; being
    // covered by two of them together does not count.
    for (const QRect& r : replaced) inside = inside || r.contains(area);
    if (!inside) return false;
  }
  return true;
}

void DrawingPass::Apply(const DrawOp& op, QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing, op.smooth);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, op.smooth);
  if (op.IsFill()) {
    painter.fillRect(op.dest, QColor(op.colour));
  } else if (op.natural) {
    painter.drawImage(op.dest.topLeft(), op.pixels);
  } else {
    painter.drawImage(op.dest, op.pixels, op.source);
  }
}

void DrawingPass::ApplyTo(QPainter& painter) const {
  for (const DrawOp& op : ops_) Apply(op, painter);
}

void DrawingPass::ForgetPixels() {
  for (DrawOp& op : ops_) op.pixels = QImage();
}

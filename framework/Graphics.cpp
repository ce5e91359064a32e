/*
 * Turns each drawing call into a DrawOp and hands it on: a picture context records it on its
 * target picture, and a screen context adds it to the paint pass along with the context's size.
 * Calls with a zero or negative size are dropped. Each op takes its smoothing from UseOldRenderer
 * only when it is added, so the flag's value at draw time is what counts.
 */
#include "framework/Graphics.h"

#include <QImage>

#include "framework/DrawingPass.h"
#include "framework/NilObjectException.h"
#include "framework/Picture.h"

namespace {
// A drawing of the picture's pixels as they are now.
DrawOp PictureOp(Picture& source, QRect dest, QRect from, bool natural) {
  DrawOp op;
  op.pixels = source.ImageForDrawing();
  op.dest = dest;
  op.source = from;
  op.pictureId = source.Id();
  op.pictureVersion = source.Version();
  // Only Transparent equal to exactly 1 makes the source's white clear; a value of 0 or 2 draws it
  // opaque.
  op.clear = source.Transparent == 1;
  op.natural = natural;
  return op;
}
}  // namespace

Graphics::Graphics(Picture& target) : target_(&target), width_(target.Width()), height_(target.Height()) {}

Graphics::Graphics(DrawingPass& pass, int32_t width, int32_t height)
    : pass_(&pass), width_(width), height_(height) {}

void Graphics::Add(DrawOp op) {
  op.smooth = !UseOldRenderer;
  if (target_) {
    target_->Record(std::move(op));
  } else {
    pass_->Add(std::move(op), QSize(width_, height_));
  }
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  DrawOp op;
  op.dest = QRect(x, y, width, height);
  op.colour = qRgb(ForeColor.Red, ForeColor.Green, ForeColor.Blue);
  Add(std::move(op));
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y) {
  Picture& source = Deref(picture);
  const QRect whole(0, 0, source.Width(), source.Height());
  Add(PictureOp(source, whole.translated(x, y), whole, true));
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y, int32_t destWidth,
                           int32_t destHeight, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                           int32_t sourceHeight) {
  Picture& source = Deref(picture);
  // Deref runs first, so a null picture throws NilObjectException even when the sizes are empty.
  if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  Add(PictureOp(source, QRect(x, y, destWidth, destHeight),
                QRect(sourceX, sourceY, sourceWidth, sourceHeight), false));
}

Color Graphics::Pixel(int32_t x, int32_t y) const {
  if (!target_) return RGB(0, 0, 0);
  // Image carries out pending drawings first, so the answer includes them.
  const QImage& image = target_->Image();
  // For example, on a 10 by 10 picture, (10, 0) or (-1, 5) answers black.
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return RGB(0, 0, 0);
  QColor pixel = image.pixelColor(x, y);
  return RGB(pixel.red(), pixel.green(), pixel.blue());
}

#include "framework/Graphics.h"

#include <QImage>
#include <QPainter>

#include "framework/NilObjectException.h"
#include "framework/Picture.h"

Graphics::Graphics(Picture& target)
    : target_(&target), width_(target.Width()), height_(target.Height()) {}

Graphics::Graphics(QPainter& painter, int32_t width, int32_t height)
    : painter_(&painter), width_(width), height_(height) {}

void Graphics::Paint(const std::function<void(QPainter&)>& draw) {
  auto setUp = [this](QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, !UseOldRenderer);
    p.setRenderHint(QPainter::SmoothPixmapTransform, !UseOldRenderer);
  };
  if (painter_) {
    painter_->save();
    setUp(*painter_);
    draw(*painter_);
    painter_->restore();
    return;
  }
  {
    QPainter p(&target_->Image());
    setUp(p);
    draw(p);
  }
  target_->Changed();
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  QColor colour(ForeColor.Red, ForeColor.Green, ForeColor.Blue);
  Paint([&](QPainter& p) { p.fillRect(x, y, width, height, colour); });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y) {
  Picture& source = Deref(picture);
  const QImage& image = source.ImageForDrawing();
  Paint([&](QPainter& p) { p.drawImage(QPoint(x, y), image); });
}

void Graphics::DrawPicture(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y,
                           int32_t destWidth, int32_t destHeight, int32_t sourceX, int32_t sourceY,
                           int32_t sourceWidth, int32_t sourceHeight) {
  Picture& source = Deref(picture);
  if (destWidth <= 0 || destHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const QImage& image = source.ImageForDrawing();
  Paint([&](QPainter& p) {
    p.drawImage(QRect(x, y, destWidth, destHeight), image,
                QRect(sourceX, sourceY, sourceWidth, sourceHeight));
  });
}

Color Graphics::Pixel(int32_t x, int32_t y) const {
  if (!target_) return RGB(0, 0, 0);
  const QImage& image = target_->Image();
  if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return RGB(0, 0, 0);
  QColor pixel = image.pixelColor(x, y);
  return RGB(pixel.red(), pixel.green(), pixel.blue());
}

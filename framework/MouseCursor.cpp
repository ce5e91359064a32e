/*
 * Decodes PNG bytes into a cursor with its hot spot; bytes that fail to decode give nullptr rather
 * than an empty cursor.
 */
#include "framework/MouseCursor.h"

#include <QCursor>
#include <QPixmap>

MouseCursor::MouseCursor(std::unique_ptr<QCursor> cursor) : cursor_(std::move(cursor)) {}
MouseCursor::~MouseCursor() = default;

std::shared_ptr<MouseCursor> MouseCursor::FromPNG(const std::string& pngBytes, int32_t hotX,
                                                  int32_t hotY) {
  QPixmap pixmap;
  if (!pixmap.loadFromData(reinterpret_cast<const uchar*>(pngBytes.data()),
                           static_cast<uint>(pngBytes.size()), "PNG")) {
    return nullptr;
  }
  // The private constructor rules out make_shared, hence new.
  return std::shared_ptr<MouseCursor>(new MouseCursor(std::make_unique<QCursor>(pixmap, hotX, hotY)));
}

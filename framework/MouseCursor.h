#pragma once
// A mouse cursor: an image with its hot spot.
#include <cstdint>
#include <memory>
#include <string>

class QCursor;

class MouseCursor {
 public:
  // A cursor from PNG bytes and a hot spot, or nullptr when the bytes are no picture.
  static std::shared_ptr<MouseCursor> FromPNG(const std::string& pngBytes, int32_t hotX, int32_t hotY);
  ~MouseCursor();

  // Framework use.
  const QCursor& Cursor() const { return *cursor_; }

 private:
  explicit MouseCursor(std::unique_ptr<QCursor> cursor);
  std::unique_ptr<QCursor> cursor_;
};

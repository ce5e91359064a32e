#pragma once
// A picture of a given size and colour depth with its own graphics context.
// Depth 1 pictures hold only pure black and white pixels; deeper pictures are kept in full colour.
#include <cstdint>
#include <memory>

class FolderItem;
class Graphics;
class QImage;

class Picture {
 public:
  // A new white picture, or nullptr when it cannot be made (sizes below 1, too large, no memory).
  static std::shared_ptr<Picture> Create(int32_t width, int32_t height, int32_t depth);
  // A picture read from a PNG file, or nullptr when the file is missing or unreadable.
  static std::shared_ptr<Picture> Open(const FolderItem& file);

  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int32_t Width() const;
  int32_t Height() const;
  int32_t Depth() const { return depth_; }

  // 1: white pixels are not drawn when this picture is drawn into another.
  int32_t Transparent = 0;

  class Graphics* Graphics();

  // Framework use: the pixels, and the version to draw (white made clear when Transparent is 1).
  QImage& Image();
  const QImage& ImageForDrawing();
  // Framework use: called after the pixels changed.
  void Changed();

 private:
  Picture(QImage image, int32_t depth);

  struct Data;
  std::unique_ptr<Data> data_;
  int32_t depth_;
  std::unique_ptr<class Graphics> graphics_;
};

#pragma once
// A picture of a given size and colour depth with its own graphics context.
// Depth 1 pictures hold only pure black and white pixels; deeper pictures are kept in full colour.
//
// Drawing into a picture is carried out when its pixels are next needed, all of it with one
// painter. A pass that repeats the last one exactly, onto pixels that have not changed since,
// would change none of them and is not carried out.
#include <cstdint>
#include <memory>

class FolderItem;
class Graphics;
class QImage;
struct DrawOp;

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

  // Framework use: the pixels, every drawing asked for carried out.
  const QImage& Image();
  // Framework use: the version to draw (white made clear when Transparent is 1).
  const QImage& ImageForDrawing();
  // Framework use: a drawing for this picture, carried out when the pixels are next needed.
  void Record(DrawOp op);
  // Framework use: which picture this is, and a number that grows whenever its pixels change.
  uint64_t Id() const;
  uint64_t Version() const;

 private:
  Picture(QImage image, int32_t depth);
  void Settle();
  void Changed();
  void MakeClear();
  void MakeOpaque();

  struct Data;
  std::unique_ptr<Data> data_;
  int32_t depth_;
  std::unique_ptr<class Graphics> graphics_;
};

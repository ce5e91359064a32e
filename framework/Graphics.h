#pragma once
// A graphics context: drawing into a picture, or into a control during its paint event.
// The drawing is recorded and carried out later, in order, with one painter per pass.
#include <cstdint>
#include <memory>

#include "framework/Color.h"

class DrawingPass;
class Picture;
struct DrawOp;

class Graphics {
 public:
  // Framework use: a context that draws into a picture.
  explicit Graphics(Picture& target);
  // Framework use: a context that records a control's paint into a pass of that size.
  Graphics(DrawingPass& pass, int32_t width, int32_t height);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  Color ForeColor = RGB(0, 0, 0);
  // True: plain, non-antialiased drawing.
  bool UseOldRenderer = false;

  void FillRect(int32_t x, int32_t y, int32_t width, int32_t height);
  // The whole picture at (x, y) at its natural size.
  void DrawPicture(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y);
  // The source rectangle of the picture into the destination rectangle, scaled when they differ.
  void DrawPicture(const std::shared_ptr<Picture>& picture, int32_t x, int32_t y, int32_t destWidth,
                   int32_t destHeight, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                   int32_t sourceHeight);
  // The colour at (x, y) of a picture's context; black outside the picture or on a screen context.
  Color Pixel(int32_t x, int32_t y) const;

 private:
  void Add(DrawOp op);

  Picture* target_ = nullptr;
  DrawingPass* pass_ = nullptr;
  int32_t width_;
  int32_t height_;
};

#pragma once
// The drawing operations of one pass over a picture or a control. Kept as a list, a pass can be
// carried out with one painter, compared with the pass before it, and replayed.
#include <QImage>
#include <QRect>
#include <cstdint>
#include <vector>

class QPainter;

// One fill or one picture drawing. The source is named by its picture's id and version, which is
// what two operations are compared by; its pixels are held (shared, not copied) only until the
// operation is carried out.
struct DrawOp {
  QRect dest;
  QRect source;     // the part of the picture to draw; null for a fill
  QRgb colour = 0;  // the fill colour
  QImage pixels;    // the picture as it was when the drawing was asked for
  uint64_t pictureId = 0;
  uint64_t pictureVersion = 0;
  bool clear = false;    // drawn with white made clear (a transparent picture)
  bool smooth = false;   // antialiased, smoothly scaled drawing
  bool natural = false;  // the whole picture at a point, at its natural size

  bool IsFill() const { return source.isNull(); }
  // Every pixel of dest is replaced, whatever was there before.
  bool Opaque() const;
  bool SameAs(const DrawOp& other) const;
};

class DrawingPass {
 public:
  // Adds an operation; one that replaces every pixel of a picture of this size makes the
  // operations before it moot, so they are dropped.
  void Add(DrawOp op, QSize size);
  bool Empty() const { return ops_.empty(); }
  size_t Size() const { return ops_.size(); }
  const std::vector<DrawOp>& Ops() const { return ops_; }
  void Clear() { ops_.clear(); }

  bool SameAs(const DrawingPass& other) const;
  // True when carrying the pass out twice in a row onto a picture of this size leaves the same
  // pixels as carrying it out once: every operation that blends with what lies under it falls
  // inside an earlier operation that replaced those pixels.
  bool Repeatable(QSize size) const;
  // Carries the pass out with one painter.
  void ApplyTo(QPainter& painter) const;
  // Lets go of the source pixels once the pass has been carried out; it is still comparable.
  void ForgetPixels();

  static void Apply(const DrawOp& op, QPainter& painter);

 private:
  std::vector<DrawOp> ops_;
};

#pragma once
// Shows one number in a canvas with glyphs cut from a digit strip (digits 0-9, then a minus sign,
// stacked top to bottom). The number is drawn off-screen whenever it may have changed, and a paint
// of the canvas only copies that picture (Refresh). Optionally clamped to a range.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Color.h"

class Canvas;
class Picture;

class CounterDisplay {
 public:
  // The canvas belongs to its window and must outlive the counter. Without a strip the counter
  // shows only its background.
  CounterDisplay(Canvas& canvas, std::shared_ptr<Picture> digitPict, std::string justify, Color backColor);
  virtual ~CounterDisplay() = default;
  CounterDisplay(const CounterDisplay&) = delete;
  CounterDisplay& operator=(const CounterDisplay&) = delete;

  // Takes the value only when it differs from the current one, then clamps and redraws.
  virtual void SetValue(int32_t value);
  virtual int32_t GetValue() const;
  // Copies the drawn number into the canvas's own graphics context.
  virtual void Refresh();
  virtual void Increase1();
  virtual void Decrease1();
  virtual std::string VersionInfo() const;
  virtual void Decrease(int32_t n);
  virtual void Increase(int32_t n);
  // A new off-screen picture at another depth (1, 8, 16, 24, else 32), then a redraw.
  virtual void SwitchColorDepth(int32_t depth);
  // Switches the range on and clamps the value; the picture keeps the old number until a redraw.
  virtual void SetRange(int32_t min, int32_t max);
  // Take a strictly higher (lower) value and redraw; true when the value was taken.
  virtual bool TestHigh(int32_t value);
  virtual bool TestLow(int32_t value);

 protected:
  virtual void MakePicture();
  virtual void CheckRange();

  Canvas& ItsCanvas;
  std::shared_ptr<Picture> ItsDigitPict;
  int32_t ItsValue = 0;
  Color ItsBackColor = RGB(0, 0, 0);
  std::shared_ptr<Picture> BackPicture;
  std::string ItsJustify;
  bool HasRange = false;
  int32_t RangeMin = 0;
  int32_t RangeMax = 0;
  int32_t ItsDigitWidth = 0;
  int32_t ItsDigitHeight = 0;
  int32_t ItsDigitTop = 0;

 private:
  void NewBackPicture(int32_t depth);
};

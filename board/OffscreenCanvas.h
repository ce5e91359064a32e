#pragma once
// A canvas that keeps one off-screen picture: a subclass redraws the whole picture at its own
// moments (PaintOffscreen) and asks for the copy (RefreshPicture); a paint only copies it,
// scaled when the picture and the control differ in size.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Canvas.h"
#include "framework/Event.h"

class Graphics;
class Picture;

class OffscreenCanvas : public Canvas {
 public:
  OffscreenCanvas(class Window& window, std::string name);

  // Raised once when the control opens, after Initialize and before any picture exists.
  Event<void(OffscreenCanvas&)> Created;

  virtual void CreateOffscreen(int32_t depth, bool oldRenderer);
  virtual void DisposeOffscreen();
  virtual std::string VersionInfo() const;
  virtual bool RefOffscreenAvail() const;
  virtual int32_t GetMouseLocalX() const;
  virtual int32_t GetMouseLocalY() const;
  virtual int32_t ScaledPosX(int32_t x) const;
  virtual int32_t ScaledPosY(int32_t y) const;
  virtual bool IsPointIn(int32_t x, int32_t y) const;

 protected:
  void Event_Open() override;
  void Event_Paint(class Graphics& g) override;
  virtual void PaintOffscreen() {}
  virtual void RefreshPicture(bool now);
  virtual void Initialize() {}
  virtual void OffscreenCreated() {}
  virtual void OffscreenDisposed() {}
  virtual void PaintCanvas(class Graphics& g);

  std::shared_ptr<Picture> OffscreenPicture;
  class Graphics* OffscreenGraphics = nullptr;
  int32_t ItsWidth = 0;
  int32_t ItsHeight = 0;
  int32_t ItsDepth = 0;
  bool IsOffscreenAveil = false;
  int32_t ItsFixedWidth = 0;
  int32_t ItsFixedHeight = 0;
};

#include "framework/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <optional>
#include <string>

#include "framework/AssetFile.h"
#include "framework/DrawingPass.h"
#include "framework/FolderItem.h"
#include "framework/Graphics.h"

namespace {
// Pictures larger than this many pixels are refused rather than risk exhausting memory.
constexpr int64_t kMaxPixels = int64_t{1} << 26;
// Drawings kept for later beyond this many are carried out at once, so that a picture drawn
// into and never looked at does not gather them without end.
constexpr size_t kMostPendingDrawings = 64;

// Keeps only pure black and white, as a one-bit picture must.
void MakeBlackAndWhite(QImage& image) {
  image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly)
              .convertToFormat(QImage::Format_RGB32);
}
}  // namespace

struct Picture::Data {
  // The pixels. A transparent picture without an alpha channel of its own keeps them once, with
  // white made clear (`clear`) while it is being drawn, and opaque again when read or drawn into.
  QImage image;
  bool clear = false;
  // A picture with an alpha channel of its own keeps its clear version apart: made clear in
  // place, its white could no longer be told from its own clear pixels.
  QImage transparentImage;
  bool transparentStale = true;

  DrawingPass pending;  // drawing asked for, not carried out yet
  DrawingPass last;     // the pass carried out last, and the version it left
  uint64_t lastVersion = 0;
  uint64_t id = 0;
  uint64_t version = 1;
};

Picture::Picture(QImage image, int32_t depth) : data_(std::make_unique<Data>()), depth_(depth) {
  static uint64_t pictures = 0;
  data_->image = std::move(image);
  data_->id = ++pictures;
}

Picture::~Picture() = default;

std::shared_ptr<Picture> Picture::Create(int32_t width, int32_t height, int32_t depth) {
  if (width < 1 || height < 1 || int64_t{width} * height > kMaxPixels) return nullptr;
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return nullptr;
  image.fill(Qt::white);
  return std::shared_ptr<Picture>(new Picture(std::move(image), depth));
}

std::shared_ptr<Picture> Picture::Open(const FolderItem& file) {
  constexpr size_t kMaxFileBytes = 64 * 1024 * 1024;
  const std::optional<std::string> bytes = ReadAssetFile(file.NativePath(), kMaxFileBytes);
  if (!bytes) return nullptr;
  QByteArray data = QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer);
  QSize size = reader.size();
  if (!size.isValid() || int64_t{size.width()} * size.height() > kMaxPixels) return nullptr;
  QImage image = reader.read();
  if (image.isNull()) return nullptr;
  image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32);
  return std::shared_ptr<Picture>(new Picture(std::move(image), 32));
}

int32_t Picture::Width() const { return data_->image.width(); }
int32_t Picture::Height() const { return data_->image.height(); }

Graphics* Picture::Graphics() {
  if (!graphics_) graphics_ = std::make_unique<class Graphics>(*this);
  return graphics_.get();
}

const QImage& Picture::Image() {
  Settle();
  MakeOpaque();
  return data_->image;
}

const QImage& Picture::ImageForDrawing() {
  Settle();
  Data& d = *data_;
  if (Transparent != 1) {
    MakeOpaque();
    return d.image;
  }
  if (d.clear || !d.image.hasAlphaChannel()) {
    MakeClear();
    return d.image;
  }
  if (d.transparentStale) {
    QImage clear = d.image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
      for (int x = 0; x < clear.width(); ++x) {
        if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = 0;
      }
    }
    d.transparentImage = clear.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    d.transparentStale = false;
  }
  return d.transparentImage;
}

void Picture::Record(DrawOp op) {
  if (data_->pending.Size() >= kMostPendingDrawings) Settle();
  data_->pending.Add(std::move(op), data_->image.size());
}

uint64_t Picture::Id() const { return data_->id; }
uint64_t Picture::Version() const { return data_->version; }

void Picture::Settle() {
  Data& d = *data_;
  if (d.pending.Empty()) return;
  if (d.version == d.lastVersion && d.pending.SameAs(d.last) && d.pending.Repeatable(d.image.size())) {
    d.pending.Clear();
    return;
  }
  MakeOpaque();
  if (depth_ == 1) {
    // Each drawing sees the black and white that the one before it left.
    for (const DrawOp& op : d.pending.Ops()) {
      {
        QPainter painter(&d.image);
        DrawingPass::Apply(op, painter);
      }
      MakeBlackAndWhite(d.image);
    }
  } else {
    QPainter painter(&d.image);
    d.pending.ApplyTo(painter);
  }
  d.pending.ForgetPixels();
  d.last = std::move(d.pending);
  d.pending.Clear();
  Changed();
  d.lastVersion = d.version;
}

void Picture::Changed() {
  ++data_->version;
  data_->transparentStale = true;
}

void Picture::MakeClear() {
  Data& d = *data_;
  if (d.clear) return;
  d.image.convertTo(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < d.image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(d.image.scanLine(y));
    for (int x = 0; x < d.image.width(); ++x) {
      if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = 0;
    }
  }
  d.clear = true;
}

void Picture::MakeOpaque() {
  Data& d = *data_;
  if (!d.clear) return;
  for (int y = 0; y < d.image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(d.image.scanLine(y));
    for (int x = 0; x < d.image.width(); ++x) {
      if (qAlpha(line[x]) == 0) line[x] = 0xFFFFFFFFu;
    }
  }
  d.image.convertTo(QImage::Format_RGB32);
  d.clear = false;
}

#include "framework/Picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <optional>
#include <string>

#include "framework/AssetFile.h"
#include "framework/FolderItem.h"
#include "framework/Graphics.h"

namespace {
// Pictures larger than this many pixels are refused rather than risk exhausting memory.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

// Keeps only pure black and white, as a one-bit picture must.
void MakeBlackAndWhite(QImage& image) {
  image = image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly)
              .convertToFormat(QImage::Format_RGB32);
}
}  // namespace

struct Picture::Data {
  QImage image;
  QImage transparentImage;  // white made clear, built when first needed
  bool transparentStale = true;
};

Picture::Picture(QImage image, int32_t depth) : data_(std::make_unique<Data>()), depth_(depth) {
  data_->image = std::move(image);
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

QImage& Picture::Image() { return data_->image; }

const QImage& Picture::ImageForDrawing() {
  if (Transparent != 1) return data_->image;
  if (data_->transparentStale) {
    QImage clear = data_->image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
      for (int x = 0; x < clear.width(); ++x) {
        if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu) line[x] = 0;
      }
    }
    data_->transparentImage = clear.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data_->transparentStale = false;
  }
  return data_->transparentImage;
}

void Picture::Changed() {
  if (depth_ == 1) MakeBlackAndWhite(data_->image);
  data_->transparentStale = true;
}

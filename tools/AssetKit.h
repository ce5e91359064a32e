#pragma once
// Shared helpers of the asset generator: where files go, the Japanese font, colour mixing.
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QString>

namespace assets {

// Prints the message and ends the generator with a failure status.
[[noreturn]] void Fail(const QString& message);

// Writes a picture as PNG (no text chunks, so the bytes depend only on the pixels).
void SavePng(const QImage& image, const QDir& folder, const QString& name);

// Encodes a picture as PNG bytes in memory.
QByteArray PngBytes(const QImage& image);

// Writes raw bytes to a file of the folder.
void SaveBytes(const QByteArray& bytes, const QDir& folder, const QString& name);

// The IPAGothic face at a pixel size; the generator refuses to run without it.
QFont JapaneseFont(int pixelSize);

// a * (1 - t) + b * t, channel by channel.
QColor Mix(const QColor& a, const QColor& b, double t);

// Each writer draws one family of assets into the folder.
void WriteBoardPictures(const QDir& folder);
void WritePanelPictures(const QDir& folder);
void WriteEmblems(const QDir& folder);
void WriteSounds(const QDir& folder);
void WriteCursorFile(const QDir& folder);

}  // namespace assets

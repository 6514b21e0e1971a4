#pragma once
// Animated images for QMovie: an MNG datastream of the frames of a film
// strip (stacked vertically), each frame shown for the same time, looping.

#include <QByteArray>
#include <QImage>

namespace qarn::art {

QByteArray encodeMng(const QImage& strip, int frames, int frameDelayMs);

} // namespace qarn::art

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// A Gaussian blur of standard deviation `sigma` pixels, made of three box blurs in each direction;
// the image keeps its size and what lies beyond its edges counts as transparent.
QImage gaussianBlurred(const QImage& image, qreal sigma);

// How many pixels away a pixel still takes colour from under that blur.
int gaussianBlurReach(qreal sigma);

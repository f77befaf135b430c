// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageBlur.h"

#include <QtMath>

#include <array>
#include <vector>

namespace {

// Widths of three boxes whose successive blurs come close to a Gaussian of that deviation.
std::array<int, 3> boxWidths(qreal sigma)
{
    // A box of width w has variance (w * w - 1) / 12, and the variances of successive blurs add
    // up. Three equal boxes reach sigma squared at this width, which is rarely a whole odd number.
    const qreal ideal = std::sqrt(4.0 * sigma * sigma + 1.0);
    int lower = int(std::floor(ideal));
    // Widths must be odd for a box to be centred on its pixel, so the ideal is bracketed by two
    // odd neighbours. Sigma 8 gives an ideal of 16.03, hence 15 and 17; lowerCount is 1.5, rounded
    // to 2, and the widths are 15, 15 and 17.
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal lowerCount = (12 * sigma * sigma - 3 * lower * lower - 12 * lower - 9) / (-4 * lower - 4);
    const int lowerBoxes = int(std::round(lowerCount));
    std::array<int, 3> widths{};
    for (int i = 0; i < 3; ++i)
        widths[i] = i < lowerBoxes ? lower : upper;
    return widths;
}

// One box blur of radius r along a line of `count` pixels `stride` apart, each of four channels.
void boxBlurLine(uchar* line, int count, int stride, int r, std::vector<int>& scratch)
{
    // Results wait in scratch because the running sum still has to subtract original values from
    // the line.
    scratch.assign(size_t(count) * 4, 0);
    std::array<int, 4> sum{};
    const int width = 2 * r + 1;
    for (int i = -r; i <= r; ++i) {
        if (i >= 0 && i < count) {
            for (int c = 0; c < 4; ++c)
                sum[c] += line[i * stride + c];
        }
    }
    for (int i = 0; i < count; ++i) {
        // Adding half the width rounds to nearest. The divisor stays the full width at the ends
        // too, which makes edges fade: with r = 1, a line of 255s starts with (510 + 1) / 3 = 170.
        for (int c = 0; c < 4; ++c)
            scratch[size_t(i) * 4 + c] = (sum[c] + width / 2) / width;
        const int leaving = i - r;
        const int entering = i + r + 1;
        // Sliding the window by one pixel costs one subtraction and one addition per channel,
        // whatever the radius.
        for (int c = 0; c < 4; ++c) {
            if (leaving >= 0)
                sum[c] -= line[leaving * stride + c];
            if (entering < count)
                sum[c] += line[entering * stride + c];
        }
    }
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c)
            line[i * stride + c] = uchar(scratch[size_t(i) * 4 + c]);
    }
}

} // namespace

QImage gaussianBlurred(const QImage& image, qreal sigma)
{
    // Premultiplied channels can be averaged independently without transparent pixels tinting the
    // result. The caller's image is untouched, since scanLine() and bits() detach shared data.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || result.isNull())
        return result;
    std::vector<int> scratch;
    for (const int boxWidth : boxWidths(sigma)) {
        const int r = (boxWidth - 1) / 2;
        for (int y = 0; y < result.height(); ++y)
            boxBlurLine(result.scanLine(y), result.width(), 4, r, scratch);
        // A column is a line whose neighbouring pixels are bytesPerLine() apart.
        for (int x = 0; x < result.width(); ++x)
            boxBlurLine(result.bits() + x * 4, result.height(), int(result.bytesPerLine()), r, scratch);
    }
    return result;
}

// Each pass carries colour one radius further, so the radii add up: sigma 8 gives 7 + 7 + 8 = 22.
int gaussianBlurReach(qreal sigma)
{
    if (sigma <= 0)
        return 0;
    int reach = 0;
    for (const int boxWidth : boxWidths(sigma))
        reach += (boxWidth - 1) / 2;
    return reach;
}

// Draws one of every primitive of the drawing layer (platform/skia) onto a
// sheet and writes it as a PNG, for a person to look at: fills, strokes,
// hairlines, curves, clips, layers, blend modes, gradients, path effects,
// blurs, transforms, images and points. Each cell is captioned with what it
// should show.
//
//   lumenfold-draw-sheet <out.png>
//
// The sheet is drawn as the editor draws widgets into JUCE images: a BGRA
// surface directly over a JUCE image's pixels. Captions are JUCE text.
#include "platform/skia/SkBlurMask.h"
#include "platform/skia/SkCanvas.h"
#include "platform/skia/SkCornerPathEffect.h"
#include "platform/skia/SkDashPathEffect.h"
#include "platform/skia/SkDiscretePathEffect.h"
#include "platform/skia/SkGradientShader.h"
#include "platform/skia/SkImageFilters.h"
#include "platform/skia/SkMaskFilter.h"
#include "platform/skia/SkPaint.h"
#include "platform/skia/SkPathMeasure.h"
#include "platform/skia/SkSurface.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{
// A cell is a 220 by 160 picture with a 34 high caption strip below it, so rows repeat every 194
// pixels. The drawings in cells() use coordinates inside the picture, which have to fit these
// numbers.
constexpr int cellWidth = 220, cellHeight = 160, captionHeight = 34, columns = 4;
constexpr float pi = 3.14159265f;

// The style stays at SkPaint's default, fill. stroke() starts from this paint too.
SkPaint solid (SkColor colour, bool antiAlias = true)
{
    SkPaint paint;
    paint.setColor (colour);
    paint.setAntiAlias (antiAlias);
    return paint;
}

// Width 0 selects a hairline, one device pixel wide whatever the canvas transform; several cells
// rely on that.
SkPaint stroke (SkColor colour, SkScalar width, bool antiAlias = true)
{
    SkPaint paint = solid (colour, antiAlias);
    paint.setStyle (SkPaint::kStroke_Style);
    paint.setStrokeWidth (width);
    return paint;
}

// MakeBlur takes a sigma, not a radius, so the radii named in the captions must be converted
// first.
sk_sp<SkMaskFilter> blurOfRadius (SkScalar radius)
{
    return SkMaskFilter::MakeBlur (kNormal_SkBlurStyle, SkBlurMask::ConvertRadiusToSigma (radius));
}

// One picture and the text under it. draw is called with the origin at the picture's top left
// corner and the clip set to the picture; main() undoes whatever canvas state it leaves behind.
struct Cell
{
    const char* caption;
    std::function<void (SkCanvas&)> draw;
};

// The order here is the order on the sheet, left to right and then down. main() walks the list
// once for the pictures and once for the captions, matching them by index.
std::vector<Cell> cells()
{
    return {
        { "fills: aliased rect, anti-aliased rect at x.5, circle, rounded rect",
          [] (SkCanvas& c) {
              c.drawRect (SkRect::MakeXYWH (10, 10, 40, 40), solid (0xFF3060C0, false));
              // The half-pixel offset puts all four edges through the middle of pixels, so
              // anti-aliasing shows as a half-covered border. The aliased square before it has
              // whole-pixel edges.
              c.drawRect (SkRect::MakeXYWH (60.5f, 10.5f, 40, 40), solid (0xFF3060C0));
              c.drawCircle (140, 30, 20, solid (0xFFC03030));
              c.drawRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (20, 65, 170, 50), 12, 12), solid (0xFF30A050));
          } },
        { "strokes 8 wide: butt, round, square caps; miter, round, bevel joins",
          [] (SkCanvas& c) {
              const SkPaint::Cap caps[] = { SkPaint::kButt_Cap, SkPaint::kRound_Cap, SkPaint::kSquare_Cap };
              const SkPaint::Join joins[] = { SkPaint::kMiter_Join, SkPaint::kRound_Join, SkPaint::kBevel_Join };
              // Index i pairs one cap with one join: the capped lines lie at y 15, 33 and 51, the
              // zigzags start at x 20, 85 and 150.
              for (int i = 0; i < 3; ++i)
              {
                  SkPaint p = stroke (0xFF202020, 8);
                  p.setStrokeCap (caps[i]);
                  c.drawLine (20, 15 + i * 18.0f, 90, 15 + i * 18.0f, p);
                  // A hairline between the same end points marks where the line really ends. The
                  // butt cap stops there, while the round and square caps reach 4 pixels further,
                  // half the width of 8.
                  c.drawLine (20, 15 + i * 18.0f, 90, 15 + i * 18.0f, stroke (0xFFFF4040, 0));
                  SkPaint j = stroke (0xFF2050A0, 8);
                  j.setStrokeJoin (joins[i]);
                  SkPath zig;
                  // The peak's angle is about 48 degrees, a miter ratio of about 2.5. That is
                  // under Skia's default limit of 4, so the miter join keeps its point; a much
                  // sharper peak would turn into a bevel.
                  zig.moveTo (20 + i * 65.0f, 125).lineTo (40 + i * 65.0f, 80).lineTo (60 + i * 65.0f, 125);
                  c.drawPath (zig, j);
              }
          } },
        { "hairlines stay 1 pixel: plain, under scale 3, rotated 30 degrees",
          [] (SkCanvas& c) {
              const SkPaint hair = stroke (0xFF000000, 0);
              c.drawRect (SkRect::MakeXYWH (10.5f, 10.5f, 60, 40), hair);
              c.save();
              c.scale (3, 3);
              // Scale 3 puts the centre at (120, 75) and makes the radius 36, but the zero-width
              // stroke is not scaled with them.
              c.drawCircle (40, 25, 12, hair);
              c.restore();
              c.save();
              // The pivot (150, 60) is the centre of the square drawn next, so it turns in place.
              c.rotate (30, 150, 60);
              c.drawRect (SkRect::MakeXYWH (120, 30, 60, 60), hair);
              c.restore();
          } },
        { "curves: quad, cubic, conic bracket (weight 0.5), even-odd rings",
          [] (SkCanvas& c) {
              SkPath curves;
              curves.moveTo (10, 60).quadTo (40, 0, 70, 60).cubicTo (90, 0, 110, 120, 130, 30);
              c.drawPath (curves, stroke (0xFF6020A0, 3));
              SkPath bracket;
              // o pushes the bracket 3 outside the 40 by 40 box and r is the corner size. The
              // first corner runs from (173, 12) to (183, 22) with its control point at (183, 12).
              const float x = 140, y = 15, w = 40, h = 40, o = 3, r = 10;
              // A weight of 0.5 is below the 0.707 of a circular quarter arc, so the corners are
              // flatter than round ones.
              bracket.moveTo (x, y - o).lineTo (x + w + o - r, y - o).conicTo (x + w + o, y - o, x + w + o, y - o + r, 0.5f);
              bracket.lineTo (x + w + o, y + h + o - r).conicTo (x + w + o, y + h + o, x + w + o - r, y + h + o, 0.5f).lineTo (x, y + h + o);
              c.drawPath (bracket, stroke (0xFF208080, 2));
              SkPath rings;
              rings.addRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (20, 75, 80, 50), 25, 25));
              rings.addRect (SkRect::MakeXYWH (40, 90, 40, 20));
              // Even-odd makes the inner rectangle a hole because its points are enclosed twice.
              // With the default winding rule, two shapes added in the same direction would fill
              // solid.
              rings.setFillType (SkPathFillType::kEvenOdd);
              c.drawPath (rings, solid (0xFFC08020));
          } },
        { "clips: rect intersect, rounded rect difference, anti-aliased circle-ish clip",
          [] (SkCanvas& c) {
              c.save();
              c.clipRect (SkRect::MakeXYWH (10, 10, 90, 110), true);
              // The difference is taken from the rectangle clip already set, leaving a frame with
              // a rounded hole.
              c.clipRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (30, 30, 50, 70), 15, 15), SkClipOp::kDifference, true);
              // drawPaint has no shape of its own and floods the clip, so what appears is exactly
              // the clip.
              c.drawPaint (solid (0xFF4070D0));
              c.restore();
              c.save();
              // Radii of 40 on an 80 wide square make a circle, and the 0.3 offset keeps its edge
              // off the pixel grid so that the clip's anti-aliasing shows on the stripes.
              c.clipRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (120.3f, 20.3f, 80, 80), 40, 40), true);
              for (int i = 0; i < 8; ++i)
                  c.drawRect (SkRect::MakeXYWH (110 + i * 12.0f, 10, 6, 110), solid (0xFFD04040));
              c.restore();
          } },
        { "layers: two squares at layer alpha 0.5 (no double overlap); drop shadow",
          [] (SkCanvas& c) {
              // Both squares are opaque inside the layer and merge there; the alpha of 128 is
              // applied once, at restore(). Drawn one by one at half alpha, they would be darker
              // where they overlap, from 35 to 60.
              c.saveLayerAlpha (nullptr, 128);
              c.drawRect (SkRect::MakeXYWH (10, 10, 50, 50), solid (0xFFD03030));
              c.drawRect (SkRect::MakeXYWH (35, 35, 50, 50), solid (0xFFD03030));
              c.restore();
              SkPaint shadow;
              // The filter runs on the finished layer at restore(), so the card and the circle
              // cast one joint shadow, 4 right and 6 down.
              shadow.setImageFilter (SkImageFilters::DropShadow (4, 6, 3, 3, 0x80000000, nullptr));
              c.saveLayer (nullptr, &shadow);
              c.drawRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (110, 20, 80, 40), 6, 6), solid (0xFFF0F0F0));
              c.drawCircle (150, 95, 20, solid (0xFF30A0F0));
              c.restore();
          } },
        { "blend: Src punches translucent, Clear cuts a ring, SrcOver mixes",
          [] (SkCanvas& c) {
              // Src and Clear replace what is under them. The layer confines that to its own
              // pixels; without it they would cut into the sheet itself instead of letting the
              // checkerboard show through.
              c.saveLayer (nullptr, nullptr);
              c.drawRect (SkRect::MakeXYWH (10, 10, 200, 110), solid (0xFF2080F0));
              SkPaint src = solid (0x60FF0000);
              // Alpha 0x60 is about 38 percent. With Src the blue is gone and the checkerboard
              // shows behind the red; the same colour drawn with SrcOver further right mixes with
              // the blue and stays opaque.
              src.setBlendMode (SkBlendMode::kSrc);
              c.drawRect (SkRect::MakeXYWH (20, 20, 50, 90), src);
              SkPaint clear = stroke (0xFF000000, 3);
              // Clear ignores the colour; only the stroke's coverage counts. It removes a ring
              // between radii 20.5 and 23.5 from the disc of radius 30.
              clear.setBlendMode (SkBlendMode::kClear);
              c.drawCircle (110, 65, 30, solid (0xFFFFC000));
              c.drawCircle (110, 65, 22, clear);
              c.drawRect (SkRect::MakeXYWH (150, 20, 50, 90), solid (0x60FF0000));
              c.restore();
          } },
        { "gradients: header bar (clamped above and below); opaque red to clear blue",
          [] (SkCanvas& c) {
              // The gradient spans y 30 to 60 but the bar spans 10 to 70, so clamping shows as
              // flat bands of 20 above and 10 below.
              const SkPoint vertical[] = { { 0, 30 }, { 0, 60 } };
              const SkColor shades[] = { 0xFF5A6E8C, 0xFF2A3448 };
              SkPaint bar;
              bar.setShader (SkGradientShader::MakeLinear (vertical, shades, nullptr, 2, SkTileMode::kClamp));
              c.drawRect (SkRect::MakeXYWH (10, 10, 200, 60), bar);
              const SkPoint across[] = { { 20, 0 }, { 200, 0 } };
              // The end colour is blue with alpha 0. Skia blends the stops before premultiplying,
              // so the middle is a half-transparent purple rather than a fading red.
              const SkColor fade[] = { 0xFFFF0000, 0x000000FF };
              SkPaint rb;
              rb.setShader (SkGradientShader::MakeLinear (across, fade, nullptr, 2, SkTileMode::kClamp));
              c.drawRect (SkRect::MakeXYWH (10, 80, 200, 40), rb);
          } },
        { "dashes: ring fitted to whole periods, 3/1.5 zero line, round dots",
          [] (SkCanvas& c) {
              SkRRect ring = SkRRect::MakeRectXY (SkRect::MakeXYWH (20, 15, 80, 40), 6, 6);
              // A negative inset grows the ring by 3 on each side, to 86 by 46, and its corner
              // radii from 6 to 9.
              ring.inset (-3, -3);
              SkPath path;
              path.addRRect (ring);
              const SkScalar length = SkPathMeasure (path, false).getLength();
              // Stretches the 7 long period so that a whole number fits the outline and the dashes
              // meet without a stub. Here the length is about 248.5, or 35.5 periods; that rounds
              // to 36, so k is about 0.986.
              const SkScalar k = length / (std::round (length / 7) * 7);
              const SkScalar ringIntervals[] = { 4 * k, 3 * k };
              SkPaint p = stroke (0xA6FF8000, 2);
              p.setPathEffect (SkDashPathEffect::Make (ringIntervals, 2, 0));
              c.drawPath (path, p);
              const SkScalar lineIntervals[] = { 3, 1.5f };
              SkPaint line = stroke (0xFF404040, 1.5f);
              line.setPathEffect (SkDashPathEffect::Make (lineIntervals, 2, 0));
              c.drawLine (120, 35, 210, 35, line);
              // The dashes have no length, so the round caps alone draw the dots: 5 across, one
              // every 9. With butt caps nothing would appear.
              const SkScalar dotIntervals[] = { 0, 9 };
              SkPaint dots = stroke (0xFF2060C0, 5);
              dots.setStrokeCap (SkPaint::kRound_Cap);
              dots.setPathEffect (SkDashPathEffect::Make (dotIntervals, 2, 0));
              c.drawLine (20, 100, 200, 100, dots);
          } },
        { "effects: shaken outline (discrete 6, 2); corner-rounded open polygon with dots",
          [] (SkCanvas& c) {
              SkPath box;
              box.addRect (SkRect::MakeXYWH (15, 15, 80, 90));
              SkPaint shaken = stroke (0xFF804020, 2);
              // Cuts the outline into pieces about 6 long and shifts their ends by up to 2.
              shaken.setPathEffect (SkDiscretePathEffect::Make (6, 2));
              c.drawPath (box, shaken);
              std::vector<SkPoint> pts;
              // Each step of 2.6 radians, about 149 degrees, jumps nearly across the circle of
              // radius 45, so the polygon crosses itself like a star.
              for (int i = 0; i < 9; ++i)
                  pts.push_back ({ 160 + 45 * std::cos (i * 2.6f), 60 + 45 * std::sin (i * 2.6f) });
              SkPath poly;
              // The polygon stays open, so the corner effect leaves its two ends unrounded, while
              // filling still joins them with a straight edge.
              poly.addPoly (pts.data(), static_cast<int> (pts.size()), false);
              SkPaint fill = solid (0x40208040);
              fill.setPathEffect (SkCornerPathEffect::Make (8));
              c.drawPath (poly, fill);
              SkPaint dot = stroke (0xFF208040, 4);
              dot.setStrokeCap (SkPaint::kRound_Cap);
              // The dots mark the original corners, which the rounded fill no longer reaches. The
              // round cap makes them discs; other caps would give squares.
              c.drawPoints (SkCanvas::kPoints_PointMode, pts.size(), pts.data(), dot);
          } },
        { "blur: thumb shadow (radius 6), glowing frame (radius 10), blurred hairline",
          [] (SkCanvas& c) {
              const SkRRect thumb = SkRRect::MakeRectXY (SkRect::MakeXYWH (20, 20, 60, 30), 5, 5);
              SkPaint shadow = solid (0x26000000);
              shadow.setMaskFilter (blurOfRadius (6));
              // The shadow goes first: the opaque thumb then covers its middle and leaves only the
              // halo.
              c.drawRRect (thumb, shadow);
              c.drawRRect (thumb, solid (0xFFE0B040));
              SkPaint frame = stroke (0xFFFF1493, 4);
              frame.setMaskFilter (blurOfRadius (10));
              // The blur works on the stroke's coverage, so the glow spreads both inwards and
              // outwards from the frame.
              c.drawRect (SkRect::MakeXYWH (110, 20, 90, 90), frame);
              SkPaint line = stroke (0xBF000000, 0);
              line.setMaskFilter (blurOfRadius (2));
              c.drawRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (20, 80, 70, 30), 2, 2), line);
          } },
        { "transforms: thumb tilted -44 degrees about its centre; skew by concat",
          [] (SkCanvas& c) {
              c.save();
              c.translate (60, 60);
              // The rectangle is centred on the origin, so turning it after the translate keeps
              // its centre at (60, 60). In the opposite order the centre would swing around the
              // cell's corner.
              c.concat (SkMatrix::RotateRad (-0.7679449f));
              c.drawRRect (SkRRect::MakeRectXY (SkRect::MakeXYWH (-30, -10, 60, 20), 4, 4), solid (0xFF3070E0));
              c.restore();
              c.save();
              // The values go row by row: x becomes x + 0.5y + 110 and y becomes y + 20. The
              // bottom left corner (0, 80) lands at (150, 100), 40 right of the top left one.
              c.concat (SkMatrix::MakeAll (1, 0.5f, 110, 0, 1, 20, 0, 0, 1));
              c.drawRect (SkRect::MakeXYWH (0, 0, 40, 80), stroke (0xFF202020, 3));
              c.restore();
          } },
        { "images: snapshot redrawn shrinking at 0.7 alpha (persistence trail)",
          [] (SkCanvas& c) {
              // The surface draws straight into this vector and does not own it, so the vector is
              // declared first and outlives it.
              std::vector<std::uint32_t> pixels (120 * 120, 0u);
              const sk_sp<SkSurface> trace = SkSurface::MakeRasterDirect (
                  SkImageInfo::Make (120, 120, kRGBA_8888_SkColorType, kPremul_SkAlphaType), pixels.data(), 120 * 4);
              sk_sp<SkImage> previous;
              for (int frame = 0; frame < 12; ++frame)
              {
                  SkCanvas& t = *trace->getCanvas();
                  // Starting each frame empty means older lines come back only through the faded
                  // snapshot.
                  t.clear (SK_ColorTRANSPARENT);
                  // The first frame has no snapshot yet.
                  if (previous)
                  {
                      SkPaint fade;
                      fade.setAlphaf (0.7f);
                      // Shrinks 120 to 112 about the centre and keeps 0.7 of the opacity each
                      // time. The first line is redrawn 11 times, ending at about 0.47 of its size
                      // and 2 percent opacity.
                      t.drawImageRect (previous, SkRect::MakeWH (120, 120), SkRect::MakeLTRB (4, 4, 116, 116),
                                       SkSamplingOptions (SkFilterMode::kLinear), &fade, SkCanvas::kFast_SrcRectConstraint);
                  }
                  const float a = frame * 0.5f;
                  t.drawLine (60 + 50 * std::cos (a), 60 + 50 * std::sin (a), 60 - 50 * std::cos (a), 60 - 50 * std::sin (a),
                              stroke (0xFFFFFFFF, 3));
                  // The snapshot keeps this frame's picture although the next pass clears the
                  // surface it came from.
                  previous = trace->makeImageSnapshot();
              }
              c.drawRect (SkRect::MakeXYWH (50, 5, 120, 120), solid (0xFF203040));
              trace->draw (&c, 50, 5, SkSamplingOptions(), nullptr);
          } },
        { "points: tick lines in one lines-mode call; aliased 1-pixel dots",
          [] (SkCanvas& c) {
              std::vector<SkPoint> ticks;
              for (int i = 0; i < 6; ++i)
                  ticks.push_back ({ 15, 15 + i * 20.0f }), ticks.push_back ({ 100, 15 + i * 20.0f });
              // Lines mode takes the points in pairs, so the 12 points give 6 separate ticks, not
              // one joined zigzag.
              c.drawPoints (SkCanvas::kLines_PointMode, ticks.size(), ticks.data(), stroke (0xFF606060, 1));
              std::vector<SkPoint> dots;
              // The remainder binds before the addition, so x stays within 120 to 209 and y within
              // 15 to 119. For i = 3 the dot is at (141, 69). The pattern repeats only after 630
              // steps, so no two of the 200 dots coincide.
              for (int i = 0; i < 200; ++i)
                  dots.push_back ({ static_cast<SkScalar> (120 + i * 37 % 90), static_cast<SkScalar> (15 + i * 53 % 105) });
              c.drawPoints (SkCanvas::kPoints_PointMode, dots.size(), dots.data(), stroke (0xFF000000, 0, false));
          } },
        { "a text field: fill, blurred hairline shadow, outline, clipped selection, caret",
          [] (SkCanvas& c) {
              const SkRRect field = SkRRect::MakeRectXY (SkRect::MakeXYWH (21, 41, 178, 38), 2, 2);
              c.drawRRect (field, solid (0xFFFFFFFF));
              SkPaint line = stroke (0xBF000000, 0);
              line.setMaskFilter (blurOfRadius (2));
              // Drawn between fill and outline: the outline covers the dark core of the shadow and
              // leaves its soft edges.
              c.drawRRect (field, line);
              c.drawRRect (field, stroke (0xFF3A7BD5, 2));
              c.save();
              // The selection runs to x 260 while the field ends at 199; this clip cuts it to the
              // rounded border.
              c.clipRRect (field, true);
              c.drawRect (SkRect::MakeXYWH (60, 45, 200, 30), solid (0x663A7BD5));
              c.drawRect (SkRect::MakeXYWH (58, 47, 2, 26), solid (0xFF000000));
              c.restore();
          } },
        { "a level meter bar (aliased) beside a dashed zero line and a curve",
          [] (SkCanvas& c) {
              // Without anti-aliasing both edges, 20.5 and 28.5, snap to whole pixels the same
              // way, so the bar stays 8 wide with hard sides.
              c.drawRect (SkRect::MakeXYWH (20.5f, 30, 8, 90), solid (0xFF40C060, false));
              const SkScalar intervals[] = { 3, 1.5f };
              SkPaint zero = stroke (0x80000000, 1.5f);
              zero.setPathEffect (SkDashPathEffect::Make (intervals, 2, 0));
              c.drawLine (50, 70, 200, 70, zero);
              SkPath curve;
              for (int i = 0; i <= 40; ++i)
              {
                  // Y grows downwards, so subtracting makes the curve rise: from about y 109.5 at
                  // x 50, through the zero line at i = 20, to about 30.5 at x 200.
                  const SkPoint p { 50 + i * 3.75f, 70 - 40 * std::tanh ((i - 20) / 8.0f) };
                  if (i == 0)
                      curve.moveTo (p);
                  else
                      curve.lineTo (p);
              }
              SkPaint curvePaint = stroke (0xFF2060C0, 2);
              curvePaint.setStrokeJoin (SkPaint::kRound_Join);
              c.drawPath (curve, curvePaint);
          } },
    };
}
} // namespace

// Draws all pictures through Skia, then the captions through JUCE on the same image, then writes
// the PNG. Returns 2 for wrong arguments and 1 when the surface or the file fails.
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: lumenfold-draw-sheet <out.png>\n");
        return 2;
    }

    const std::vector<Cell> all = cells();
    // Rounds up so that a partly filled last row still gets its space: 16 cells need 4 rows, 17
    // would need 5.
    const int rows = (static_cast<int> (all.size()) + columns - 1) / columns;
    juce::Image sheet (juce::Image::ARGB, columns * cellWidth, rows * (cellHeight + captionHeight), true);

    {
        // The surface points into this mapping, so both live in this block and are gone before
        // JUCE draws on the image.
        juce::Image::BitmapData pixels (sheet, juce::Image::BitmapData::readWrite);
        const sk_sp<SkSurface> surface = SkSurface::MakeRasterDirect (
            SkImageInfo::Make (sheet.getWidth(), sheet.getHeight(), kBGRA_8888_SkColorType, kPremul_SkAlphaType), pixels.data,
            static_cast<std::size_t> (pixels.lineStride));
        if (surface == nullptr)
        {
            std::fprintf (stderr, "lumenfold-draw-sheet: no surface over the image\n");
            return 1;
        }
        SkCanvas& canvas = *surface->getCanvas();
        // The caption strips get no other background than this white.
        canvas.clear (0xFFFFFFFF);
        for (std::size_t i = 0; i < all.size(); ++i)
        {
            // Cell 6, for example, goes to column 2, row 1, with its corner at (440, 194).
            const int col = static_cast<int> (i) % columns, row = static_cast<int> (i) / columns;
            const SkRect cell = SkRect::MakeXYWH (static_cast<SkScalar> (col * cellWidth), static_cast<SkScalar> (row * (cellHeight + captionHeight)),
                                                  cellWidth, cellHeight);
            // A light checkerboard shows what is translucent.
            canvas.save();
            // Set before the translate because cell is in sheet coordinates. It keeps blurs and
            // oversized shapes out of the caption and the neighbours.
            canvas.clipRect (cell);
            for (int y = 0; y < cellHeight; y += 10)
                for (int x = 0; x < cellWidth; x += 10)
                    canvas.drawRect (SkRect::MakeXYWH (cell.fLeft + x, cell.fTop + y, 10, 10), solid (((x + y) / 10) % 2 == 0 ? 0xFFE8E8E8 : 0xFFF8F8F8, false));
            canvas.translate (cell.fLeft, cell.fTop);
            all[i].draw (canvas);
            // Returns to the canvas's base state even if a drawing left saves open, so the frame
            // below is placed in sheet coordinates and is not clipped.
            canvas.restoreToCount (1);
            canvas.drawRect (cell, stroke (0xFFB0B0B0, 0));
        }
    }

    juce::Graphics g (sheet);
    g.setColour (juce::Colours::black);
    g.setFont (12.0f);
    for (std::size_t i = 0; i < all.size(); ++i)
    {
        const int col = static_cast<int> (i) % columns, row = static_cast<int> (i) / columns;
        g.drawFittedText (all[i].caption, col * cellWidth + 4, row * (cellHeight + captionHeight) + cellHeight + 1, cellWidth - 8,
                          captionHeight - 2, juce::Justification::topLeft, 3);
    }

    juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // FileOutputStream continues at the end of an existing file, so an old sheet has to go first
    // or the new PNG would be appended to it.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
    {
        std::fprintf (stderr, "lumenfold-draw-sheet: could not write %s\n", argv[1]);
        return 1;
    }
    std::printf ("%s\n", file.getFullPathName().toRawUTF8());
    return 0;
}

#pragma once

/** How something is drawn: colour (or shader), coverage (anti-aliasing,
    fill or stroke with its width, caps and joins), effects and blending. A new
    paint draws opaque black, filled, aliased, with SrcOver; a stroke width of
    0 draws a hairline one device pixel wide whatever the transform. Paints are
    small values; the effects they hold are shared. */

#include "SkBlendMode.h"
#include "SkColor.h"
#include "SkImageFilter.h"
#include "SkMaskFilter.h"
#include "SkPathEffect.h"
#include "SkRefCnt.h"
#include "SkShader.h"

class SkPaint
{
public:
    enum Style : std::uint8_t
    {
        kFill_Style,          // the inside of the shape
        kStroke_Style,        // the outline, stroke width wide
        kStrokeAndFill_Style, // both, covered once
    };

    enum Cap : std::uint8_t
    {
        kButt_Cap,   // ends exactly at the end points
        kRound_Cap,  // a half circle beyond each end
        kSquare_Cap, // half a square beyond each end
    };

    enum Join : std::uint8_t
    {
        kMiter_Join, // sharp, bevelled once longer than the miter limit
        kRound_Join, // a circular arc
        kBevel_Join, // cut straight across
    };

    SkPaint() = default;
    explicit SkPaint (const SkColor4f& colour) : colour4f (colour) {}

    void reset() { *this = SkPaint(); }

    bool isAntiAlias() const noexcept { return antiAlias; }
    void setAntiAlias (bool aa) noexcept { antiAlias = aa; }

    /** The colour as 8-bit 0xAARRGGBB (each channel rounded). */
    SkColor getColor() const noexcept { return colour4f.toSkColor(); }
    SkColor4f getColor4f() const noexcept { return colour4f; }
    void setColor (SkColor colour) noexcept { colour4f = SkColor4f::FromColor (colour); }
    void setColor (const SkColor4f& colour) noexcept { colour4f = colour; }
    void setColor4f (const SkColor4f& colour) noexcept { colour4f = colour; }

    /** Alpha is the colour's alpha channel. */
    std::uint8_t getAlpha() const noexcept { return static_cast<std::uint8_t> (SkColorGetA (getColor())); }
    float getAlphaf() const noexcept { return colour4f.fA; }
    void setAlpha (U8CPU alpha) noexcept { colour4f.fA = static_cast<float> (alpha & 0xFFu) / 255.0f; }
    /** Clamped to 0..1. */
    void setAlphaf (float alpha) noexcept;

    Style getStyle() const noexcept { return style; }
    void setStyle (Style s) noexcept { style = s; }
    /** kStroke_Style when true, kFill_Style when false. */
    void setStroke (bool stroke) noexcept { style = stroke ? kStroke_Style : kFill_Style; }

    SkScalar getStrokeWidth() const noexcept { return strokeWidth; }
    /** Negative or non-finite widths are ignored. */
    void setStrokeWidth (SkScalar width) noexcept;
    SkScalar getStrokeMiter() const noexcept { return strokeMiter; }
    /** The longest miter, as a multiple of the stroke width, before a miter
        join is bevelled; negative or non-finite limits are ignored. */
    void setStrokeMiter (SkScalar limit) noexcept;
    Cap getStrokeCap() const noexcept { return cap; }
    void setStrokeCap (Cap c) noexcept { cap = c; }
    Join getStrokeJoin() const noexcept { return join; }
    void setStrokeJoin (Join j) noexcept { join = j; }

    SkShader* getShader() const noexcept { return shader.get(); }
    sk_sp<SkShader> refShader() const { return shader; }
    void setShader (sk_sp<SkShader> s) { shader = std::move (s); }

    SkPathEffect* getPathEffect() const noexcept { return pathEffect.get(); }
    sk_sp<SkPathEffect> refPathEffect() const { return pathEffect; }
    void setPathEffect (sk_sp<SkPathEffect> e) { pathEffect = std::move (e); }

    SkMaskFilter* getMaskFilter() const noexcept { return maskFilter.get(); }
    sk_sp<SkMaskFilter> refMaskFilter() const { return maskFilter; }
    void setMaskFilter (sk_sp<SkMaskFilter> f) { maskFilter = std::move (f); }

    /** Only read by SkCanvas::saveLayer: the filter applied to the layer when it is drawn back. */
    SkImageFilter* getImageFilter() const noexcept { return imageFilter.get(); }
    sk_sp<SkImageFilter> refImageFilter() const { return imageFilter; }
    void setImageFilter (sk_sp<SkImageFilter> f) { imageFilter = std::move (f); }

    SkBlendMode getBlendMode() const noexcept { return blendMode; }
    void setBlendMode (SkBlendMode mode) noexcept { blendMode = mode; }

private:
    SkColor4f colour4f { 0.0f, 0.0f, 0.0f, 1.0f };
    SkScalar strokeWidth = 0.0f;
    SkScalar strokeMiter = 4.0f;
    sk_sp<SkShader> shader;
    sk_sp<SkPathEffect> pathEffect;
    sk_sp<SkMaskFilter> maskFilter;
    sk_sp<SkImageFilter> imageFilter;
    SkBlendMode blendMode = SkBlendMode::kSrcOver;
    Style style = kFill_Style;
    Cap cap = kButt_Cap;
    Join join = kMiter_Join;
    bool antiAlias = false;
};

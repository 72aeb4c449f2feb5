/*
 * Opens fonts from memory and answers questions about their glyphs, metrics and variation axes,
 * with FreeType for outlines and HarfBuzz for character mapping and measurements. openSource()
 * parses the bytes into a FaceSource that clones can share; makeTypeface() then gives each
 * typeface its own FreeType face, set to its own axis values, and measures it. One mutex guards
 * the FreeType library, one the source's table face and one each typeface's own face and outline
 * cache. The font bytes must outlive the faces opened on them.
 */
#include "SkTypeface.h"

#include "SkFontMgr.h"
#include "TypefaceInternals.h"

#include FT_MULTIPLE_MASTERS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sk_text
{
namespace
{
// Opening and closing faces changes state inside the one shared library, so both happen under this
// mutex. It is not recursive: openFreeTypeFace() and closeFreeTypeFace() take it themselves and
// must not be called with it held.
std::mutex libraryMutex;
FT_Library library = nullptr; // made on first use, kept until exit

FT_Library freeTypeLibrary() // call with libraryMutex held
{
    if (library == nullptr && FT_Init_FreeType (&library) != 0)
        library = nullptr;
    return library;
}

/** HarfBuzz asks for each table once per face; a table larger than this is
    not a font table but a damaged directory. */
constexpr FT_ULong largestTable = 64u << 20;

// HarfBuzz's table callback, which may run on whichever thread first needs a table, hence the lock
// around the shared tableFace. It loads in two steps: a call without a buffer reports the length,
// and a second call fills a buffer of that size. Null means the table is absent.
hb_blob_t* referenceTable (hb_face_t*, hb_tag_t tag, void* userData)
{
    auto* source = static_cast<FaceSource*> (userData);
    std::lock_guard<std::mutex> lock (source->tableMutex);
    FT_ULong length = 0;
    // FreeType takes tag 0 as a request for the whole font file, so it is turned away here.
    if (tag == 0 || FT_Load_Sfnt_Table (source->tableFace, tag, 0, nullptr, &length) != 0 || length == 0 || length > largestTable)
        return nullptr;
    auto* buffer = static_cast<FT_Byte*> (std::malloc (length));
    if (buffer == nullptr)
        return nullptr;
    if (FT_Load_Sfnt_Table (source->tableFace, tag, 0, buffer, &length) != 0)
    {
        std::free (buffer);
        return nullptr;
    }
    // The blob takes over the buffer and releases it with std::free, which is why it was allocated
    // with malloc.
    return hb_blob_create (reinterpret_cast<const char*> (buffer), static_cast<unsigned> (length),
                           HB_MEMORY_MODE_WRITABLE, buffer, std::free);
}

// Relaxed order is enough: the ids only have to differ, and no other data is published through the
// counter.
std::atomic<SkTypefaceID> nextTypefaceId { 1 };

// Starts from FreeType's bold and italic flags and lets the OS/2 table refine weight and width.
// FreeType marks a missing OS/2 table with version 0xFFFF. Values out of range are ignored, so a
// bold face with a weight class of 0 stays at 700.
SkFontStyle styleOfFace (FT_Face face)
{
    int weight = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? 700 : 400;
    int width = SkFontStyle::kNormal_Width;
    if (const auto* os2 = static_cast<const TT_OS2*> (FT_Get_Sfnt_Table (face, FT_SFNT_OS2)); os2 != nullptr && os2->version != 0xFFFF)
    {
        if (os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
            weight = os2->usWeightClass;
        if (os2->usWidthClass >= 1 && os2->usWidthClass <= 9)
            width = os2->usWidthClass;
    }
    const auto slant = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? SkFontStyle::kItalic_Slant : SkFontStyle::kUpright_Slant;
    return { weight, width, slant };
}

std::shared_ptr<FaceSource> openSource (sk_sp<SkData> data, int index)
{
    if (data == nullptr || data->isEmpty() || index < 0)
        return nullptr;
    auto source = std::make_shared<FaceSource>();
    source->data = std::move (data);
    source->index = index;
    source->tableFace = openFreeTypeFace (*source->data, index);
    // HarfBuzz needs the OpenType tables, so only sfnt-based fonts are taken.
    if (source->tableFace == nullptr || ! FT_IS_SFNT (source->tableFace) || source->tableFace->units_per_EM == 0
        || source->tableFace->num_glyphs <= 0)
        return nullptr;

    FT_Face face = source->tableFace;
    source->unitsPerEm = face->units_per_EM;
    // Glyph ids are handed out as 16-bit values, so at most 65536 glyphs can be addressed.
    source->glyphCount = static_cast<int> (std::min<FT_Long> (face->num_glyphs, 65536));
    source->familyName = SkString (face->family_name != nullptr ? face->family_name : "");
    source->style = styleOfFace (face);

    FT_MM_Var* variations = nullptr;
    if (FT_HAS_MULTIPLE_MASTERS (face) && FT_Get_MM_Var (face, &variations) == 0)
    {
        for (FT_UInt i = 0; i < variations->num_axis; ++i)
        {
            const auto& axis = variations->axis[i];
            // FreeType gives axis limits in 16.16 fixed point: 6553600 / 65536 = 100. The upper
            // limit is raised to at least the lower one, because std::clamp is undefined for a
            // reversed range.
            const float lo = static_cast<float> (axis.minimum) / 65536.0f;
            const float hi = static_cast<float> (axis.maximum) / 65536.0f;
            const float def = std::clamp (static_cast<float> (axis.def) / 65536.0f, lo, std::max (lo, hi));
            source->axes.push_back ({ static_cast<SkFourByteTag> (axis.tag), lo, def, std::max (lo, hi) });
        }
        std::vector<FT_Fixed> current (source->axes.size());
        // The face's present coordinates may differ from the axis defaults when the index picked a
        // named instance. They become the starting values, one per axis and in axis order, which
        // makeTypeface() and makeClone() rely on.
        const bool known = FT_Get_Var_Design_Coordinates (face, static_cast<FT_UInt> (current.size()), current.data()) == 0;
        for (std::size_t i = 0; i < source->axes.size(); ++i)
        {
            const auto& axis = source->axes[i];
            const float value = known ? static_cast<float> (current[i]) / 65536.0f : axis.def;
            source->initialCoordinates.push_back (std::isfinite (value) ? std::clamp (value, axis.min, axis.max) : axis.def);
        }
        std::lock_guard<std::mutex> lock (libraryMutex);
        // The library that allocated the description also frees it, so the library mutex is needed
        // here too.
        FT_Done_MM_Var (freeTypeLibrary(), variations);
    }

    // HarfBuzz keeps the bare source pointer without owning it. That holds because the source
    // lives at a fixed heap address and its destructor drops hbFace first.
    source->hbFace = hb_face_create_for_tables (referenceTable, source.get(), nullptr);
    // In FreeType's index the low 16 bits pick the face and the higher ones a named instance:
    // 0x20001 is face 1, instance 2. HarfBuzz is given only the face part.
    hb_face_set_index (source->hbFace, static_cast<unsigned> (index) & 0xFFFFu);
    hb_face_set_upem (source->hbFace, source->unitsPerEm);
    hb_face_set_glyph_count (source->hbFace, static_cast<unsigned> (source->glyphCount));
    // Setters have no effect on an immutable face, so index, units per em and glyph count must be
    // set before this.
    hb_face_make_immutable (source->hbFace);
    return source;
}

// Reads one metric in font units, because makeHarfBuzzFont() sets the scale to the units per em.
// `found` lets a caller tell a missing value from a real 0.
float position (hb_font_t* font, hb_ot_metrics_tag_t tag, float fallback, bool* found = nullptr)
{
    hb_position_t value = 0;
    const bool ok = hb_ot_metrics_get_position (font, tag, &value) != 0;
    if (found != nullptr)
        *found = ok;
    return ok ? static_cast<float> (value) : fallback;
}

// Computes the metrics of one typeface at its own axis values, as fractions of the em with y
// pointing down. In a font of 1000 units per em, an ascender of 800 becomes an ascent of -0.8 and
// a descender of -200 a descent of 0.2.
EmMetrics measure (const SkTypeface::Impl& impl)
{
    EmMetrics m;
    const float upem = impl.unitsPerEm();
    hb_font_t* font = impl.makeHarfBuzzFont();
    hb_font_extents_t extents {};
    hb_font_get_h_extents (font, &extents);
    float ascender = position (font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, static_cast<float> (extents.ascender));
    float descender = position (font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, static_cast<float> (extents.descender));
    float lineGap = position (font, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, static_cast<float> (extents.line_gap));
    // An ascender that is not above the baseline, or a descender that lies above it, is unusable
    // for layout and is replaced by a share of 0.8 or 0.2 of the em.
    if (! std::isfinite (ascender) || ascender <= 0.0f)
        ascender = 0.8f * upem;
    if (! std::isfinite (descender) || descender > 0.0f)
        descender = -0.2f * upem;
    m.ascent = -ascender / upem;
    m.descent = -descender / upem;
    m.lineGap = std::max (0.0f, lineGap) / upem;

    // Capitals and x height: the OS/2 values, else the outline of "H" and "x".
    const auto heightOfGlyph = [&] (SkUnichar c) {
        hb_codepoint_t glyph = 0;
        hb_glyph_extents_t e {};
        // y_bearing is the height of the glyph's top edge above the baseline, which serves as cap
        // or x height for these flat letters. A font without the character gives 0.
        if (hb_font_get_nominal_glyph (font, static_cast<hb_codepoint_t> (c), &glyph) && hb_font_get_glyph_extents (font, glyph, &e))
            return static_cast<float> (e.y_bearing);
        return 0.0f;
    };
    bool found = false;
    float capHeight = position (font, HB_OT_METRICS_TAG_CAP_HEIGHT, 0.0f, &found);
    if (! found || capHeight <= 0.0f)
        capHeight = heightOfGlyph ('H');
    m.capHeight = std::max (0.0f, capHeight) / upem;
    float xHeight = position (font, HB_OT_METRICS_TAG_X_HEIGHT, 0.0f, &found);
    if (! found || xHeight <= 0.0f)
        xHeight = heightOfGlyph ('x');
    m.xHeight = std::max (0.0f, xHeight) / upem;

    bool hasPosition = false, hasThickness = false;
    const float underlinePosition = position (font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, 0.0f, &hasPosition);
    const float underlineThickness = position (font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, 0.0f, &hasThickness);
    m.hasUnderline = hasPosition && hasThickness && underlineThickness > 0.0f;
    // The sign flips as for the ascent: an offset of -100 in 1000 units per em becomes 0.1 below
    // the baseline.
    m.underlinePosition = -underlinePosition / upem;
    m.underlineThickness = underlineThickness / upem;
    hb_font_destroy (font);

    FT_Face face = impl.source->tableFace;
    {
        // Taken only after the HarfBuzz work above, since those calls can enter referenceTable(),
        // which locks the same mutex and would deadlock.
        std::lock_guard<std::mutex> lock (impl.source->tableMutex);
        m.top = -static_cast<float> (face->bbox.yMax) / upem;
        m.bottom = -static_cast<float> (face->bbox.yMin) / upem;
        m.xMin = static_cast<float> (face->bbox.xMin) / upem;
        m.xMax = static_cast<float> (face->bbox.xMax) / upem;
        if (const auto* os2 = static_cast<const TT_OS2*> (FT_Get_Sfnt_Table (face, FT_SFNT_OS2)); os2 != nullptr && os2->version != 0xFFFF)
            m.averageWidth = static_cast<float> (os2->xAvgCharWidth) / upem;
    }
    // The font's overall box may be tighter than its line metrics. With y down the smaller value
    // is the higher one, so a top of -0.7 and an ascent of -0.8 give -0.8.
    m.top = std::min (m.top, m.ascent);
    m.bottom = std::max (m.bottom, m.descent);
    return m;
}

sk_sp<SkTypeface> makeTypeface (std::shared_ptr<FaceSource> source, const std::vector<float>& coordinates);
} // namespace

// FreeType reads straight from `data` without copying it, so the caller must keep the bytes until
// the face is closed. The size test matters where FT_Long has 32 bits: a larger file would not fit
// the length argument. Null on failure.
FT_Face openFreeTypeFace (const SkData& data, int index)
{
    std::lock_guard<std::mutex> lock (libraryMutex);
    FT_Library lib = freeTypeLibrary();
    FT_Face face = nullptr;
    if (lib == nullptr || data.size() > static_cast<std::size_t> (std::numeric_limits<FT_Long>::max())
        || FT_New_Memory_Face (lib, data.bytes(), static_cast<FT_Long> (data.size()), index, &face) != 0)
        return nullptr;
    return face;
}

void closeFreeTypeFace (FT_Face face)
{
    if (face == nullptr)
        return;
    std::lock_guard<std::mutex> lock (libraryMutex);
    FT_Done_Face (face);
}

// The HarfBuzz face goes first because its callback reads tableFace. The font bytes, being a
// member, are released only after this body has closed the FreeType face.
FaceSource::~FaceSource()
{
    if (hbFace != nullptr)
        hb_face_destroy (hbFace);
    closeFreeTypeFace (tableFace);
}

namespace
{
sk_sp<SkTypeface> makeTypeface (std::shared_ptr<FaceSource> source, const std::vector<float>& coordinates)
{
    auto impl = std::make_unique<SkTypeface::Impl>();
    // Each typeface opens its own face because axis values and the loaded glyph are state of the
    // FreeType face. Sharing one would let clones change each other's outlines.
    impl->face = openFreeTypeFace (*source->data, source->index);
    if (impl->face == nullptr)
        return nullptr;
    // At 72 dpi a size of unitsPerEm points makes one font unit one pixel, so unhinted outlines
    // keep the font's full precision. If FreeType refuses that size, 64 pixels per em is used;
    // outline() reads the size actually set.
    if (FT_Set_Char_Size (impl->face, 0, static_cast<FT_F26Dot6> (source->unitsPerEm) * 64, 72, 72) != 0)
        FT_Set_Char_Size (impl->face, 0, 64 * 64, 72, 72);
    impl->source = std::move (source);
    impl->coordinates = coordinates;
    // `source` has been moved from by now, so the axes are read through impl.
    const auto& axes = impl->source->axes;
    if (! axes.empty() && coordinates.size() == axes.size())
    {
        std::vector<FT_Fixed> fixed;
        for (std::size_t i = 0; i < axes.size(); ++i)
        {
            // Back to 16.16 for FreeType: a weight of 400 becomes 26214400. HarfBuzz gets the same
            // values as floats, so that outlines and metrics describe the same instance.
            fixed.push_back (static_cast<FT_Fixed> (std::lround (coordinates[i] * 65536.0f)));
            impl->hbVariations.push_back ({ static_cast<hb_tag_t> (axes[i].tag), coordinates[i] });
        }
        FT_Set_Var_Design_Coordinates (impl->face, static_cast<FT_UInt> (fixed.size()), fixed.data());
    }
    impl->id = nextTypefaceId.fetch_add (1, std::memory_order_relaxed);
    impl->style = impl->source->style;
    for (std::size_t i = 0; i < axes.size() && i < coordinates.size(); ++i)
    {
        // The weight axis overrides the weight from the font's tables, so a clone set to 650
        // reports 650. Any non-zero slant is reported as oblique.
        if (axes[i].tag == SkSetFourByteTag ('w', 'g', 'h', 't'))
            impl->style = SkFontStyle (static_cast<int> (std::lround (coordinates[i])), impl->style.width(), impl->style.slant());
        else if (axes[i].tag == SkSetFourByteTag ('s', 'l', 'n', 't') && coordinates[i] != 0.0f)
            impl->style = SkFontStyle (impl->style.weight(), impl->style.width(), SkFontStyle::kOblique_Slant);
    }
    // Must come after the source and hbVariations are set, since measuring builds a HarfBuzz font
    // from both.
    impl->metrics = measure (*impl);
    return SkTypeface::MakeFromImpl (std::move (impl));
}

std::vector<float> defaultCoordinates (const FaceSource& source)
{
    return source.initialCoordinates;
}
} // namespace
} // namespace sk_text

//==============================================================================
hb_font_t* SkTypeface::Impl::makeHarfBuzzFont() const
{
    hb_font_t* font = hb_font_create (source->hbFace);
    const int scale = static_cast<int> (source->unitsPerEm);
    hb_font_set_scale (font, scale, scale);
    if (! hbVariations.empty())
        hb_font_set_variations (font, hbVariations.data(), static_cast<unsigned> (hbVariations.size()));
    return font;
}

bool SkTypeface::Impl::hasGlyph (SkUnichar character) const
{
    hb_font_t* font = hb_font_create (source->hbFace);
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph shape, so a character mapped to it counts as not
    // covered.
    const bool found = character >= 0 && hb_font_get_nominal_glyph (font, static_cast<hb_codepoint_t> (character), &glyph) && glyph != 0;
    hb_font_destroy (font);
    return found;
}

namespace
{
// Receives FreeType's outline callbacks and writes them to a path. FreeType reports no end of a
// contour, so `open` records that one has begun: the next moveTo closes it, and outline() closes
// the last. Each callback returns 0, as any other value would stop the walk.
struct OutlineSink
{
    SkPath* path;
    float scale; // 26.6 units of a size of one em per pixel → em units
    bool open = false;

    SkPoint point (const FT_Vector* v) const
    {
        // FreeType's y points up and the path's down. At 1000 pixels per em the scale is 1/64000,
        // so the font point (500, 700), held as (32000, 44800), becomes (0.5, -0.7).
        return { static_cast<float> (v->x) * scale, -static_cast<float> (v->y) * scale };
    }

    static int moveTo (const FT_Vector* to, void* user)
    {
        auto* s = static_cast<OutlineSink*> (user);
        if (s->open)
            s->path->close();
        s->path->moveTo (s->point (to));
        s->open = true;
        return 0;
    }
    static int lineTo (const FT_Vector* to, void* user)
    {
        auto* s = static_cast<OutlineSink*> (user);
        s->path->lineTo (s->point (to));
        return 0;
    }
    static int conicTo (const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto* s = static_cast<OutlineSink*> (user);
        s->path->quadTo (s->point (control), s->point (to));
        return 0;
    }
    static int cubicTo (const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
    {
        auto* s = static_cast<OutlineSink*> (user);
        s->path->cubicTo (s->point (c1), s->point (c2), s->point (to));
        return 0;
    }
};
} // namespace

// Returns the glyph's outline in em units, false when it is empty. The lock covers both the cache
// and the face, whose single glyph slot is overwritten by each load.
bool SkTypeface::Impl::outline (SkGlyphID glyph, SkPath& emPath) const
{
    std::lock_guard<std::mutex> lock (faceMutex);
    if (const auto found = outlines.find (glyph); found != outlines.end())
    {
        emPath = found->second;
        return ! emPath.isEmpty();
    }

    SkPath path;
    if (static_cast<int> (glyph) < source->glyphCount
        && FT_Load_Glyph (face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH) == 0
        && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
    {
        OutlineSink sink { &path, 1.0f / (64.0f * static_cast<float> (face->size->metrics.x_ppem)) };
        FT_Outline_Funcs funcs {};
        funcs.move_to = &OutlineSink::moveTo;
        funcs.line_to = &OutlineSink::lineTo;
        funcs.conic_to = &OutlineSink::conicTo;
        funcs.cubic_to = &OutlineSink::cubicTo;
        // A failed or non-finite outline is dropped whole, so no half-built shape gets out.
        if (face->size->metrics.x_ppem == 0 || FT_Outline_Decompose (&face->glyph->outline, &funcs, &sink) != 0 || ! path.isFinite())
            path.reset();
        else if (sink.open)
            path.close();
        if ((face->glyph->outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0)
            path.setFillType (SkPathFillType::kEvenOdd);
    }
    // Empty results are stored too, so a blank or broken glyph is loaded only once. The cache
    // takes its copy before the path is moved out to the caller.
    outlines.emplace (glyph, path);
    emPath = std::move (path);
    return ! emPath.isEmpty();
}

//==============================================================================
SkTypeface::SkTypeface (std::unique_ptr<Impl> implementation) : impl (std::move (implementation)) {}

sk_sp<SkTypeface> SkTypeface::MakeFromImpl (std::unique_ptr<Impl> implementation)
{
    return sk_sp<SkTypeface> (new SkTypeface (std::move (implementation)));
}

SkTypeface::~SkTypeface()
{
    // Runs before impl lets go of the source, so the bytes are still there while FreeType closes
    // the face.
    sk_text::closeFreeTypeFace (impl->face);
}

sk_sp<SkTypeface> SkTypeface::MakeFromFile (const char path[], int index)
{
    // A file that yields no data needs no check here: openSource() turns null or empty data into a
    // null result.
    return MakeFromData (SkData::MakeFromFileName (path), index);
}

sk_sp<SkTypeface> SkTypeface::MakeFromData (sk_sp<SkData> data, int index)
{
    auto source = sk_text::openSource (std::move (data), index);
    if (source == nullptr)
        return nullptr;
    // Copied out before the next call, which moves `source` away.
    const auto coordinates = sk_text::defaultCoordinates (*source);
    return sk_text::makeTypeface (std::move (source), coordinates);
}

sk_sp<SkTypeface> SkTypeface::MakeDefault()
{
    // Built once, on the first call, and shared by later callers; the language makes this
    // initialisation thread-safe.
    static const sk_sp<SkTypeface> typeface = SkFontMgr::RefDefault()->legacyMakeTypeface (nullptr, SkFontStyle());
    return typeface;
}

// Makes a new typeface with its own id and the requested axis values, starting from this one's
// values. Axes that are not mentioned keep their setting.
sk_sp<SkTypeface> SkTypeface::makeClone (const SkFontArguments& args) const
{
    auto source = impl->source;
    std::vector<float> coordinates = impl->coordinates;
    if (args.getCollectionIndex() != source->index)
    {
        // Another face of the collection reuses the same bytes but may have different axes, so the
        // values restart from that face's own.
        source = sk_text::openSource (source->data, args.getCollectionIndex());
        if (source == nullptr)
            return nullptr;
        coordinates = sk_text::defaultCoordinates (*source);
    }
    const auto position = args.getVariationDesignPosition();
    for (int i = 0; i < position.coordinateCount && position.coordinates != nullptr; ++i)
    {
        const auto& c = position.coordinates[i];
        for (std::size_t a = 0; a < source->axes.size(); ++a)
            if (source->axes[a].tag == c.axis && std::isfinite (c.value))
                coordinates[a] = std::clamp (c.value, source->axes[a].min, source->axes[a].max);
    }
    return sk_text::makeTypeface (std::move (source), coordinates);
}

// Returns the number of axes however many were written, so a caller can pass null first to learn
// the size. The values come from the FreeType face itself, hence the lock; 0 also means they could
// not be read.
int SkTypeface::getVariationDesignPosition (SkFontArguments::VariationPosition::Coordinate coordinates[], int count) const
{
    const auto& axes = impl->source->axes;
    if (axes.empty())
        return 0;
    std::vector<FT_Fixed> fixed (axes.size());
    {
        std::lock_guard<std::mutex> lock (impl->faceMutex);
        if (FT_Get_Var_Design_Coordinates (impl->face, static_cast<FT_UInt> (fixed.size()), fixed.data()) != 0)
            return 0;
    }
    for (int i = 0; i < count && coordinates != nullptr && i < static_cast<int> (axes.size()); ++i)
        coordinates[i] = { axes[static_cast<std::size_t> (i)].tag, static_cast<float> (fixed[static_cast<std::size_t> (i)]) / 65536.0f };
    return static_cast<int> (axes.size());
}

// Follows the same size-then-fill convention, but needs no lock, as the axis list is not changed
// once the source is open.
int SkTypeface::getVariationDesignParameters (Axis axes[], int count) const
{
    const auto& all = impl->source->axes;
    for (int i = 0; i < count && axes != nullptr && i < static_cast<int> (all.size()); ++i)
        axes[i] = all[static_cast<std::size_t> (i)];
    return static_cast<int> (all.size());
}

SkString SkTypeface::getFamilyName() const { return impl->source->familyName; }
SkFontStyle SkTypeface::fontStyle() const noexcept { return impl->style; }
int SkTypeface::countGlyphs() const noexcept { return impl->source->glyphCount; }
int SkTypeface::getUnitsPerEm() const noexcept { return static_cast<int> (impl->source->unitsPerEm); }
SkTypefaceID SkTypeface::uniqueID() const noexcept { return impl->id; }

SkGlyphID SkTypeface::unicharToGlyph (SkUnichar character) const
{
    hb_font_t* font = hb_font_create (impl->source->hbFace);
    hb_codepoint_t glyph = 0;
    // Negative characters, unmapped ones and glyphs beyond 16 bits all give 0; without the last
    // test, the cast would turn glyph 65537 into glyph 1.
    if (character < 0 || ! hb_font_get_nominal_glyph (font, static_cast<hb_codepoint_t> (character), &glyph) || glyph > 0xFFFF)
        glyph = 0;
    hb_font_destroy (font);
    return static_cast<SkGlyphID> (glyph);
}

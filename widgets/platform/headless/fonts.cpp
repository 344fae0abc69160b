// Fonts of the headless window system through fontconfig. The faces the
// toolkit names are Windows fonts; each maps to its metric-compatible free
// font, so text takes the room it takes on the platform.

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "widgets/platform/headless/state.h"

namespace velmora::platform::headless {

namespace {

struct Substitute {
    const char* face;
    const char* family;
};

constexpr Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},     {"Palatino", "P052"},           {"Palatino Linotype", "P052"},
    {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}, {"System", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"}, {"", "Liberation Sans"},
};

std::string FamilyFor(const std::string& face)
{
    for (const Substitute& s : kSubstitutes) {
        if (strcasecmp(face.c_str(), s.face) == 0)
            return s.family;
    }
    return face;
}

FcPattern* MatchFor(const std::string& face, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    const std::string family = FamilyFor(face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

}  // namespace

std::string ResolveFamily(const std::string& face)
{
    FcPattern* match = MatchFor(face, false, false);
    if (match == nullptr)
        return {};
    FcChar8* family = nullptr;
    std::string resolved;
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr)
        resolved = reinterpret_cast<const char*>(family);
    FcPatternDestroy(match);
    return resolved;
}

cairo_font_face_t* FontFace(const std::string& face, bool bold, bool italic)
{
    // Faces live for the whole process: cairo keeps them in its own caches
    // anyway, and text is drawn with a handful of faces.
    static std::map<std::tuple<std::string, bool, bool>, cairo_font_face_t*> faces;
    const auto key = std::make_tuple(FamilyFor(face), bold, italic);
    const auto it = faces.find(key);
    if (it != faces.end())
        return it->second;
    FcPattern* match = MatchFor(face, bold, italic);
    cairo_font_face_t* created = match != nullptr ? cairo_ft_font_face_create_for_pattern(match)
                                                  : cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                                                               CAIRO_FONT_WEIGHT_NORMAL);
    if (match != nullptr)
        FcPatternDestroy(match);
    faces.emplace(key, created);
    return created;
}

namespace {

// The vertical extent GDI gives a font's cell, in font units: the OS/2
// table's Windows ascent and descent when the face has them, else the
// ascent and descent the face itself reports (FreeType's hhea or bbox
// figures), which is what GDI falls back to as well.
struct CellUnits {
    double ascent;
    double descent;
    double unitsPerEm;
};

CellUnits CellUnitsOf(cairo_font_face_t* face)
{
    static std::map<cairo_font_face_t*, CellUnits> known;
    const auto it = known.find(face);
    if (it != known.end())
        return it->second;
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, 100.0, 100.0);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
    CellUnits units{0.8, 0.2, 1.0};
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (ft != nullptr && ft->units_per_EM > 0) {
        units = {static_cast<double>(ft->ascender), -static_cast<double>(ft->descender),
                 static_cast<double>(ft->units_per_EM)};
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
        if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
            units = {static_cast<double>(os2->usWinAscent), static_cast<double>(os2->usWinDescent),
                     static_cast<double>(ft->units_per_EM)};
    }
    if (ft != nullptr)
        cairo_ft_scaled_font_unlock_face(scaled);
    cairo_scaled_font_destroy(scaled);
    cairo_font_options_destroy(options);
    known.emplace(face, units);
    return units;
}

}  // namespace

FontCell CellForHeight(cairo_font_face_t* face, std::int32_t height)
{
    constexpr std::int32_t kDefaultCellHeight = 16;
    const CellUnits units = CellUnitsOf(face);
    const double cellUnits = units.ascent + units.descent;
    double em = 0;
    if (height < 0) {
        em = -height;
    } else {
        // GDI scales a positive height to whole pixels per em, as MulDiv rounds.
        const std::int32_t cell = height == 0 ? kDefaultCellHeight : height;
        em = cellUnits > 0 ? std::max(1.0, std::round(cell * units.unitsPerEm / cellUnits)) : cell;
    }
    const double scale = em / units.unitsPerEm;
    return {em, std::round(units.ascent * scale), std::round(units.descent * scale)};
}

std::string AnsiToUtf8(const std::string& text)
{
    std::string utf8;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string ResolvedFontFamily(const char* face)
{
    return ResolveFamily(face != nullptr ? face : "");
}

}  // namespace velmora::platform::headless

// fontconfig keeps its configuration and caches for the life of the process
// and frees them only in FcFini, which must not run while cairo still holds
// faces; leak checkers would report them at every exit.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

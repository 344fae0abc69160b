// Fonts of the headless window system through fontconfig. The faces the
// toolkit names are Windows fonts; each maps to its metric-compatible free
// font, so text takes the room it takes on the platform.

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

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

double EmSizeForHeight(cairo_font_face_t* face, std::int32_t height)
{
    constexpr std::int32_t kDefaultCellHeight = 16;
    if (height < 0)
        return -height;
    const std::int32_t cell = height == 0 ? kDefaultCellHeight : height;
    constexpr double kProbeSize = 100.0;
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, kProbeSize, kProbeSize);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &identity, options);
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(scaled, &extents);
    cairo_scaled_font_destroy(scaled);
    cairo_font_options_destroy(options);
    const double probeCell = extents.ascent + extents.descent;
    return probeCell > 0 ? cell * kProbeSize / probeCell : cell;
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

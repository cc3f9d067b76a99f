/*
 * Decodes UTF-8 one sequence at a time, writing one byte for each sequence or broken piece.
 */
#include "render/latin1_text.h"

std::string latin1Glyphs(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += char(lead);
            ++i;
            continue;
        }
        // The length the lead byte announces, and how many continuation
        // bytes follow it.
        const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
        // Stops at the first byte that is not a continuation, so a cut-off sequence gives one '?'
        // and the character after it survives.
        std::size_t follow = 1;
        while (follow < length && i + follow < utf8.size() && (static_cast<unsigned char>(utf8[i + follow]) & 0xc0) == 0x80)
            ++follow;
        // Leads C2 and C3 cover U+0080 to U+00FF; C3 A3 gives E3.
        const bool latin1 = length == 2 && follow == 2 && lead <= 0xc3 && lead >= 0xc2;
        out += latin1 ? char(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3f)) : '?';
        i += follow;
    }
    return out;
}

// The message line names folders in UTF-8 (a Windows user called João); the
// bitmap fonts draw Latin-1 bytes.
#include <gtest/gtest.h>

#include <string>

#include "render/latin1_text.h"

namespace {

TEST(Latin1Glyphs, KeepsLatin1AndMarksTheRest) {
    const struct {
        std::string utf8, glyphs;
    } cases[] = {
        {"Jogo salvo em /home/ana", "Jogo salvo em /home/ana"},
        {"C:\\Users\\jo\xc3\xa3o\\AppData", "C:\\Users\\jo\xe3o\\AppData"},
        {"\xc3\x81rea de Trabalho \xc2\xa0\xc3\xbf", "\xc1rea de Trabalho \xa0\xff"},
        {"20 \xe2\x82\xac e \xf0\x9f\x9a\x97!", "20 ? e ?!"},       // the euro sign, a car: beyond Latin-1
        {"a\xc3", "a?"},                                          // cut short at the end
        {"a\xe2\x82z", "a?z"},                                    // cut short before a plain letter
        {"\x80\xbf\xc0\xaf\xffz", "????z"},                       // stray, overlong and invalid bytes
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(latin1Glyphs(c.utf8), c.glyphs) << c.utf8;
}

}  // namespace

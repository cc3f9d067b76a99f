#include "render/text_wrap.h"

namespace {

// The longest start of `word` that fits, at least one character.
std::size_t fittingPrefix(const std::string& word, int width, int (*textWidth)(const std::string&)) {
    std::size_t n = 1;
    while (n < word.size() && textWidth(word.substr(0, n + 1)) <= width) ++n;
    return n;
}

// A line ends at its last word: the spaces before a break are left out.
void endLine(std::vector<std::string>& lines, std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
    line.clear();
}

}  // namespace

std::vector<std::string> wrapText(const std::string& text, int width, int (*textWidth)(const std::string&)) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        std::string word = text.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? text.size() : space + 1;
        // An empty word is a second space in a row: kept inside a line, dropped at a break.
        do {
            const std::string joined = line.empty() ? word : line + " " + word;
            if (textWidth(joined) <= width) {
                line = joined;
                break;
            }
            if (!line.empty()) {
                endLine(lines, line);
                continue;
            }
            const std::size_t n = fittingPrefix(word, width, textWidth);
            lines.push_back(word.substr(0, n));
            word.erase(0, n);
        } while (!word.empty());
    }
    if (!line.empty() || lines.empty()) endLine(lines, line);
    return lines;
}

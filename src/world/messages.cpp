#include "world/messages.h"

#include <deque>

#include "platform/clock.h"
#include "world/game_state.h"

namespace {

struct Message {
    std::string text;
    int shownAtMs;
};

std::deque<Message> messages;

}  // namespace

// A line said again while still shown stays one line, shown anew.
void showMessage(const std::string& text) {
    const int now = elapsedMs();
    if (!messages.empty() && messages.back().text == text && now - messages.back().shownAtMs < messageLifeMs) {
        messages.back().shownAtMs = now;
        return;
    }
    messages.push_back({text, now});
    while (messages.size() > static_cast<std::size_t>(messagesShown)) messages.pop_front();
}

std::vector<std::string> visibleMessages() {
    const int now = elapsedMs();
    std::vector<std::string> lines;
    for (const Message& m : messages) {
        if (now - m.shownAtMs < messageLifeMs) lines.push_back(m.text);
    }
    return lines;
}

void clearMessages() { messages.clear(); }

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(clearMessages);
}  // namespace

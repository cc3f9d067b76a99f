/*
 * Lines wait in a queue stamped with the loop's clock; adding one trims the oldest beyond the
 * limit, while reading skips expired lines without removing them.
 */
#include "world/messages.h"

#include <deque>

#include "platform/clock.h"
#include "world/game_state.h"

namespace {

struct Message {
    std::string text;
    int shownAtMs;
    int lifeMs;
};

std::deque<Message> messages;

}  // namespace

// A line said again while still shown stays one line, shown anew.
void showMessage(const std::string& text) { showMessageFor(text, messageLifeMs); }

void showMessageFor(const std::string& text, int lifeMs) {
    const int now = elapsedMs();
    // Just the newest line is compared, so saying A, B, A queues A twice.
    if (!messages.empty() && messages.back().text == text && now - messages.back().shownAtMs < messages.back().lifeMs) {
        messages.back().shownAtMs = now;
        messages.back().lifeMs = lifeMs;
        return;
    }
    messages.push_back({text, now, lifeMs});
    while (messages.size() > static_cast<std::size_t>(messagesShown)) messages.pop_front();
}

std::vector<std::string> visibleMessages() {
    const int now = elapsedMs();
    std::vector<std::string> lines;
    for (const Message& m : messages) {
        // Lives differ, so each line is tested: a 10000 ms hint outlasts a later 5000 ms line.
        if (now - m.shownAtMs < m.lifeMs) lines.push_back(m.text);
    }
    return lines;
}

void clearMessages() { messages.clear(); }

void showStartHint() { showMessageFor(startHint, startHintMs); }

namespace {
// The bool exists so that the registration runs during static initialization.
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(clearMessages);
}  // namespace

// The message line: what the game tells the player on screen. Each line stays
// about five seconds; at most three are shown, the newest at the bottom.
#pragma once
#include <string>
#include <vector>

constexpr int messageLifeMs = 5000;
constexpr int messagesShown = 3;

// Adds a line, stamped with the loop's elapsed time.
void showMessage(const std::string& text);
// The same, kept `lifeMs` instead (the hint at a session's start).
void showMessageFor(const std::string& text, int lifeMs);
// The lines still alive now, oldest first.
std::vector<std::string> visibleMessages();
void clearMessages();

// The hint every session starts with, shown for startHintMs.
constexpr const char* startHint = "F1: ajuda   Esc: menu";
constexpr int startHintMs = 10000;
void showStartHint();

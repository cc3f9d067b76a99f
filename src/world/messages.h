// The message line: what the game tells the player on screen. Each line stays
// about five seconds; at most three are shown, the newest at the bottom.
#pragma once
#include <string>
#include <vector>

constexpr int messageLifeMs = 5000;
constexpr int messagesShown = 3;

// Adds a line, stamped with the loop's elapsed time.
void showMessage(const std::string& text);
// The lines still alive now, oldest first.
std::vector<std::string> visibleMessages();
void clearMessages();

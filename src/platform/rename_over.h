// Moving a finished file over the one it replaces in one step: a reader sees
// the old file or the new one, never a mix or neither.
#pragma once

// Renames `from` to `to`, replacing `to` if it is there. False with errno set
// when it can't, leaving both as they were.
bool renameOver(const char* from, const char* to);

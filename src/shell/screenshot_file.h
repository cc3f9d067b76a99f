// F12's picture: the frame just drawn, read back before the swap and kept
// as "vilarota-YYYYMMDD-HHMMSS.png" (a new file in the play folder on the
// desktop, a download in a page), said on the console and the message line.
#pragma once

void takeScreenshot();

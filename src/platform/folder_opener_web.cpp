// The browser has no file manager to show the play folder in: the page's
// folder lives in the browser's own storage.
#include "platform/folder_opener.h"

bool openInFileManager(const std::string&, std::string& why) {
    why = "the browser has no file manager";
    return false;
}

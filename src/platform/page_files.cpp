// The desktop has no page: no download, no file picker.
#include "platform/page_files.h"

bool pageFilesOffered() { return false; }

bool offerDownload(const std::string&, const std::string&) { return false; }

void pickFile(const std::string&, void (*)(const char*, const char*)) {}

// Preview sheets for looking at the generated assets: every texture as the
// game shows it on one labelled PNG, and flat-shaded views of the models.
#pragma once
#include <string>

namespace assets {

bool writeContactSheet(const std::string& pngPath);
bool writeModelSheet(const std::string& pngPath);

}  // namespace assets

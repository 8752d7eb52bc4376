#pragma once
// The stylesheet and the script as they stand in forum/assets/, built into
// the server (site_text_files.cpp is generated from them at configure time).
#include <string_view>

namespace tolva::site_files {

extern const std::string_view kStylesheet; // assets/tolva.css
extern const std::string_view kScript;     // assets/tolva.js

} // namespace tolva::site_files

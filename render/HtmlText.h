#pragma once

#include <string>
#include <string_view>

#include "render/TextRaster.h"

namespace render {

// `text` with & < > " and ' as HTML's character references.
std::string EscapeHtml(std::string_view text);

// The rich form of a text picture, for a web page or a rich-text editor:
// `utf8_text` (its own line ends) in one <pre> element, in `font_family`
// (then the generic monospace) at `font_size` pixels, rows one font size
// apart and full-width characters' spacing left as it is; on a dark
// background also the dark theme's ink and background greys. UTF-8, ending
// in </pre> and a line end.
std::string HtmlTextPicture(std::string_view utf8_text, std::string_view font_family,
                            double font_size, TBackground background);

}  // namespace render

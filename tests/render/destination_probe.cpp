// What the destinations' layouts answer, for destination_truth.py to hold
// against Chromium and xterm. Reads queries a line each, tab-separated:
//   line-height FAMILY SIZE   the web's `line-height: normal`, in px
//   width FAMILY TEXT         one web row of TEXT at 100 px, in ems
//   cell FAMILY SIZE          a terminal's cell, "WIDTH HEIGHT" in px
// and writes one answer a line.

#include <iostream>
#include <sstream>
#include <string>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Utf8.h"
#include "render/LineMetrics.h"
#include "render/TerminalCells.h"
#include "render/TextRaster.h"

namespace {

std::u32string Decoded(const std::string& utf8) {
  std::u32string text;
  for (std::size_t at = 0; at < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[at]);
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[at + static_cast<std::size_t>(k)]) & 0x3F);
    }
    text += c;
    at += static_cast<std::size_t>(length);
  }
  return text;
}

std::string Answer(const std::string& query) {
  std::istringstream fields(query);
  std::string kind, family, argument;
  std::getline(fields, kind, '\t');
  std::getline(fields, family, '\t');
  std::getline(fields, argument, '\t');
  const render::TFont font = render::TFont::Open(family);
  std::ostringstream answer;
  if (kind == "line-height") {
    const double size = std::stod(argument);
    answer << render::NormalLineHeight(font, size, render::TDestination::kWeb) * size;
  } else if (kind == "width") {
    render::TGreyPicture picture(0, 0, 255, rtl::ProcessBudget());
    answer << render::RasterizeTextInto(
                  font, {Decoded(argument)},
                  {.font_size = 100, .destination = render::TDestination::kWeb}, picture)
                      .widest_row /
                  100;
  } else if (kind == "cell") {
    const render::TTerminalCell cell = render::TerminalCellOf(font, std::stod(argument));
    answer << cell.width << ' ' << cell.height;
  } else {
    answer << "unknown query";
  }
  return answer.str();
}

}  // namespace

int main() {
  std::string query;
  while (std::getline(std::cin, query)) {
    try {
      std::cout << Answer(query) << '\n';
    } catch (const rtl::Exception& error) {
      std::cout << "error: " << error.Message() << '\n';
    }
  }
  return 0;
}

/*
 * Lays out annotated games as a web page. The heading and the variations come from the PGN
 * functions, which are handed this format's escaping and line ends, while the board is drawn here
 * as a table of pictures. Callers reach all of it through the function pointers of the format
 * table; the diagram goes rank by rank from the eighth down and asks for one table cell per
 * square.
 */
#include "driver/tools/annotation_format.h"
#include "engine/board/fen.h"
#include "platform/format.h"

namespace pellik {
namespace {

// No text from outside goes into an attribute, so quotes may stay.
std::string EscapeHtml(const std::string& text) {
  // The result is built in a new string, letter by letter, so the ampersand of an entity just
  // added is not escaped a second time.
  std::string escaped;
  for (const char letter : text) {
    switch (letter) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += letter;
    }
  }
  return escaped;
}

std::string FormatHtmlHeader(const std::string& title) {
  return Format(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"\n"
      "          \"http://www.w3.org/TR/REC-html40/loose.dtd\">\n"
      "<HTML>\n"
      "<HEAD><TITLE>%s</TITLE>\n"
      "<LINK rev=\"made\" href=\"mailto:pellik@example.org\"></HEAD>\n"
      "<BODY BGColor=\"#ffffff\" text=\"#000000\" link=\"#0000ee\" vlink=\"#551a8b\">\n",
      EscapeHtml(title).c_str());
}

// The picture's name is the square's colour, then the man's colour and FEN letter: a white knight
// on a dark square is "bwn.gif", an empty light square "wsq.gif". Asking for the black man's
// letter gives lower case for both sides. In the ALT text a star marks the black men.
std::string FormatHtmlSquare(Square square, Cell cell) {
  const bool is_white = SideOf(cell) == kWhite;
  const std::string man =
      cell == 0 ? "sq" : std::string{is_white ? 'w' : 'b', FenLetter(CellOf(kBlack, PieceOf(cell)))};
  return Format("<TD><IMG ALT=\"%s%c\" SRC=\"bitmaps/%c%s.gif\"></TD>\n", cell == 0 || is_white ? "" : "*",
                kPieceLetters[PieceOf(cell)], Contains(dark_squares, square) ? 'b' : 'w', man.c_str());
}

std::string FormatHtmlDiagram(const FullPosition& full) {
  std::string text = "<br>\n<TABLE Border=1 CellSpacing=0 CellPadding=0>\n\n";
  for (int rank = kRank8; rank >= kRank1; --rank) {
    text += "<TR>\n";
    for (const Square square : SquaresOf(RankMask(rank))) text += FormatHtmlSquare(square, full.position.board[square]);
    text += "</TR>\n\n";
  }
  return text + Format("</TABLE>\n<H2>%s to move.</H2>\n<BR>\n", SideName(full.wtm));
}

}  // namespace

// The page is closed after each game. Browsers read on, and a run that is broken off leaves a whole page.
constexpr AnnotationFormat kHtmlFormat = {
    .extension = ".html",
    .line_end = "<br>",
    .sets_off_white_comments = true,
    .symbol = &ScoreSymbol::text,
    .escape = EscapeHtml,
    .header = FormatHtmlHeader,
    .game_header = [](const GameHeading& heading) { return FormatPgnHeading(heading, kHtmlFormat); },
    .diagram = FormatHtmlDiagram,
    .variation = [](const std::string& label, const std::string& moves,
                    const char* symbol) { return FormatPgnVariation(label, moves, symbol, kHtmlFormat); },
    .after_variations = "<br>\n",
    .game_footer = [](const GameHeading&, const FullPosition&) { return std::string("<br>\n</BODY>\n</HTML>\n"); },
    .footer = "",
};

}  // namespace pellik

/*
 * Builds the PGN form of an annotated game, and with it the heading and variation text that the
 * web page also uses. Both functions take the format as an argument, so the same lines come out
 * with the escaping and line ends of either. The PGN table itself leaves the diagram, header and
 * footers empty.
 */
#include "driver/tools/annotation_format.h"
#include "engine/state/number_text.h"
#include "platform/format.h"

namespace pellik {

std::string FormatPgnHeading(const GameHeading& heading, const AnnotationFormat& format) {
  std::string text;
  const auto add_line = [&](const std::string& line) { text += format.escape(line) + format.line_end + "\n"; };
  // Two escapes apply in turn: first the value is made fit for a PGN tag, then the whole line for
  // the output format.
  const auto add_tag = [&](const char* name, const std::string& value) {
    add_line(Format("[%s \"%s\"]", name, EscapeTagValue(value).c_str()));
  };
  // Each entry pairs a tag's name with a pointer to its member in PgnTags.
  for (const auto& [name, value] : kPgnTagNames) add_tag(name, heading.tags.*value);
  // PGN wants SetUp "1" beside a FEN tag, to say that the game does not begin from the normal
  // start.
  if (heading.fen) {
    add_tag("FEN", *heading.fen);
    add_tag("SetUp", "1");
  }
  add_tag("Annotator", Format("Pellik v%s", kVersion));
  if (!heading.selection.empty()) add_line(Format("{%s}", heading.selection.c_str()));
  add_line(Format("{using a scoring margin of %s pawns.}", heading.margin.c_str()));
  add_line(Format("{search time limit is %s}", heading.time_limit.c_str()));
  add_line("");
  return text;
}

std::string FormatPgnVariation(const std::string& label, const std::string& moves, const char* symbol,
                               const AnnotationFormat& format) {
  return Format("                ({%s} %s %s)%s\n", label.c_str(), moves.c_str(), symbol, format.line_end);
}

constexpr AnnotationFormat kPgnFormat = {
    .extension = ".pgx",
    .line_end = "",
    .sets_off_white_comments = true,
    .symbol = &ScoreSymbol::nag,
    .escape = [](const std::string& text) { return text; },
    .header = [](const std::string&) { return std::string(); },
    .game_header = [](const GameHeading& heading) { return FormatPgnHeading(heading, kPgnFormat); },
    .diagram = [](const FullPosition&) { return std::string(); },
    .variation = [](const std::string& label, const std::string& moves,
                    const char* symbol) { return FormatPgnVariation(label, moves, symbol, kPgnFormat); },
    .after_variations = "",
    .game_footer = [](const GameHeading&, const FullPosition&) { return std::string(); },
    .footer = "",
};

}  // namespace pellik

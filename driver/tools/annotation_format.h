// The three kinds of annotated file. The moves are laid out alike in all; a format supplies what goes around them.
#pragma once

#include <optional>
#include <string>

#include "book/pgn_reader.h"

namespace pellik {

// What is said about a game besides its moves. The texts are raw: each format escapes them in its own way.
struct GameHeading {
  PgnTags tags;
  std::optional<std::string> fen;
  std::string selection;  // "annotating only white moves.", or empty when the request names no side
  std::string margin;
  std::string time_limit;
};

// How a position stands, in each format's signs.
struct ScoreSymbol {
  const char* nag;
  const char* text;
  const char* latex;
};

struct AnnotationFormat {
  const char* extension;
  const char* line_end;          // goes before the line feed
  bool sets_off_white_comments;  // by an empty line before black's move
  const char* ScoreSymbol::*symbol;
  std::string (*escape)(const std::string& text);

  std::string (*header)(const std::string& title);
  std::string (*game_header)(const GameHeading& heading);
  std::string (*diagram)(const FullPosition& full);
  // The label is the depth and the score.
  std::string (*variation)(const std::string& label, const std::string& moves, const char* symbol);
  const char* after_variations;
  std::string (*game_footer)(const GameHeading& heading, const FullPosition& last);
  const char* footer;
};

extern const AnnotationFormat kPgnFormat;
extern const AnnotationFormat kHtmlFormat;
extern const AnnotationFormat kLatexFormat;

// The web page is PGN with diagrams, and borrows these two.
std::string FormatPgnHeading(const GameHeading& heading, const AnnotationFormat& format);
std::string FormatPgnVariation(const std::string& label, const std::string& moves, const char* symbol,
                               const AnnotationFormat& format);

}  // namespace pellik

#pragma once
#include <cstddef>
#include <string>
#include <vector>

// Text laid out for a terminal of a given width: prose wrapped at blanks,
// and tables whose columns are as wide as their widest cell, two blanks
// apart. A table wider than the width is cut into blocks of whole columns
// that fit, each repeating the table's first column and labelled "(1 of 2)"
// and so on. Widths count code points, as a terminal shows them. Pure: no
// terminal is asked anything here.

// The fewest columns a report is laid out for; a narrower terminal gets
// lines of this width.
constexpr std::size_t NarrowestWidth = 40;

std::size_t textWidth(const std::string& text);
std::string padRight(const std::string& text, std::size_t width); // text, then blanks
std::string padLeft(const std::string& text, std::size_t width);  // blanks, then text

// The words of `text` in lines of at most `width` columns, every line after
// the first `indent` blanks in. A word wider than a line stands alone on one.
std::vector<std::string> wrapped(const std::string& text, std::size_t width, std::size_t indent = 0);

// `label` in a column of `labelWidth`, then `text` wrapped beside it, every
// line ending in a line break: "Rules    current: nine classes, ...".
std::string labelled(const std::string& label, std::size_t labelWidth, const std::string& text, std::size_t width);

// Prose of its own, wrapped at the width, every line ending in a line break.
std::string paragraph(const std::string& text, std::size_t width);

struct TextColumn {
    std::string heading;
    bool right = true; // numbers to the right, words to the left
};

class TextTable {
public:
    explicit TextTable(std::vector<TextColumn> columns);
    void add(std::vector<std::string> cells); // one row, a cell for each column
    // The table in lines of at most `width` columns where its cells allow,
    // each ending in a line break; between blocks an empty line.
    std::string text(std::size_t width) const;

private:
    std::vector<TextColumn> columns_;
    std::vector<std::vector<std::string>> rows_;
};

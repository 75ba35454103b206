/*
 * Measures, pads and wraps UTF-8 text and lays out tables as plain strings. The helpers build on
 * each other: paragraph calls labelled, which calls wrapped, and all padding rests on textWidth.
 * TextTable gathers rows through add, and text() then sizes the columns, cuts them into blocks and
 * writes each block with all the rows.
 */
#include "SimTable.h"

#include "SimLanguage.h"

#include <algorithm>
#include <cctype>

std::size_t textWidth(const std::string& text)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), which gives one per code
    // point: "€" is three bytes but counts as 1.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string padRight(const std::string& text, std::size_t width)
{
    const std::size_t w = textWidth(text);
    // The comparison comes first because the widths are unsigned: width - w would wrap to a huge
    // count for a text that is too wide. Such a text is returned uncut.
    return w >= width ? text : text + std::string(width - w, ' ');
}

std::string padLeft(const std::string& text, std::size_t width)
{
    const std::size_t w = textWidth(text);
    return w >= width ? text : std::string(width - w, ' ') + text;
}

std::vector<std::string> wrapped(const std::string& text, std::size_t width, std::size_t indent)
{
    // The words, a sign alone ("€", "%", "+") kept with the word before it.
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= text.size();) {
        // find gives npos after the last blank, and min turns that into the end of the text. start
        // then becomes size + 1, which ends the loop.
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty())
            continue;
        // A sign joined to its predecessor is one word from here on, so "5 €" has width 3 and is
        // never split across lines. The cast keeps a byte above 127 within the range isalnum
        // accepts.
        const bool sign = textWidth(word) == 1 && !std::isalnum(static_cast<unsigned char>(word[0]));
        if (sign && !words.empty())
            words.back() += " " + word;
        else
            words.push_back(word);
    }
    std::vector<std::string> lines;
    std::string line;
    bool bare = true; // no word on the line yet
    for (const std::string& word : words) {
        // The 1 is the blank before the word. A bare line takes its word whatever the width, so an
        // overlong word cannot cause an endless row of empty lines.
        if (!bare && textWidth(line) + 1 + textWidth(word) > width) {
            lines.push_back(line);
            line.assign(indent, ' ');
            bare = true;
        }
        if (!bare)
            line += ' ';
        line += word;
        bare = false;
    }
    // The last line is pushed even when there were no words, so the result has at least one line
    // and labelled still prints its label for an empty text.
    lines.push_back(line);
    return lines;
}

std::string labelled(const std::string& label, std::size_t labelWidth, const std::string& text, std::size_t width)
{
    // Guards the unsigned subtraction: a label as wide as the line or wider leaves room 1, which
    // puts each word on a line of its own.
    const std::size_t room = width > labelWidth ? width - labelWidth : 1;
    std::string out;
    const std::vector<std::string> lines = wrapped(text, std::max<std::size_t>(room, 1));
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += padRight(i == 0 ? label : "", labelWidth) + lines[i] + "\n";
    return out;
}

std::string paragraph(const std::string& text, std::size_t width)
{
    return labelled("", 0, text, width);
}

TextTable::TextTable(std::vector<TextColumn> columns) : columns_(std::move(columns))
{
}

void TextTable::add(std::vector<std::string> cells)
{
    // Missing cells become empty and surplus ones are dropped, so text() can index every row by
    // column without a check.
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

namespace {

constexpr std::size_t Gap = 2;

std::string trimmed(std::string line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

std::string TextTable::text(std::size_t width) const
{
    if (columns_.empty())
        return {};
    std::vector<std::size_t> widths;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        std::size_t w = textWidth(columns_[c].heading);
        for (const std::vector<std::string>& row : rows_)
            w = std::max(w, textWidth(row[c]));
        widths.push_back(w);
    }

    // Blocks of whole columns after the first, each as many as fit beside it
    // (at least one); the first column is wide enough for its labelled heading.
    const auto cut = [&](std::size_t first) {
        std::vector<std::pair<std::size_t, std::size_t>> blocks; // [from, to)
        for (std::size_t c = 1; c < columns_.size();) {
            std::size_t used = first, to = c;
            // Each column costs its width plus the gap. At width 40 with a first column of 10 and
            // others of 8, the sum goes 20, 30, 40, so three fit and the fourth starts a new
            // block. The test to == c admits a column that is too wide by itself, without which
            // the outer loop would not advance.
            while (to < columns_.size() && (to == c || used + Gap + widths[to] <= width))
                used += Gap + widths[to++];
            blocks.emplace_back(c, to);
            c = to;
        }
        // A table with only its first column gets one empty range, so its heading and rows are
        // still written.
        if (blocks.empty())
            blocks.emplace_back(1, 1);
        return blocks;
    };
    const auto heading = [&](std::size_t i, std::size_t n) {
        return n == 1 ? columns_[0].heading
                      : fill(tr("%1 (%2 of %3)"), {columns_[0].heading, std::to_string(i + 1), std::to_string(n)});
    };
    // Labels such as "(1 of 2)" exist only when there are several blocks, but they widen the first
    // column and so leave less room. The first cut therefore finds out whether labels are needed,
    // and the second allows for them. The last label is measured because its number has the most
    // digits, and it is measured again after the second cut, which may have raised the count.
    std::size_t first = widths[0];
    std::vector<std::pair<std::size_t, std::size_t>> blocks = cut(first);
    if (blocks.size() > 1) {
        first = std::max(first, textWidth(heading(blocks.size() - 1, blocks.size())));
        blocks = cut(first);
        first = std::max(widths[0], textWidth(heading(blocks.size() - 1, blocks.size())));
    }

    std::string out;
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t from = blocks[b].first, to = blocks[b].second;
        const auto line = [&](const std::string& key, const auto& cellOf) {
            std::string text = padRight(key, first);
            for (std::size_t c = from; c < to; ++c) {
                const std::string& cell = cellOf(c);
                text +=
                    std::string(Gap, ' ') + (columns_[c].right ? padLeft(cell, widths[c]) : padRight(cell, widths[c]));
            }
            // Left-aligned cells are padded even in the last column, and trimming removes those
            // blanks from the line's end.
            return trimmed(text) + "\n";
        };
        if (b > 0)
            out += "\n";
        out +=
            line(heading(b, blocks.size()), [&](std::size_t c) -> const std::string& { return columns_[c].heading; });
        for (const std::vector<std::string>& row : rows_)
            out += line(row[0], [&](std::size_t c) -> const std::string& { return row[c]; });
    }
    return out;
}

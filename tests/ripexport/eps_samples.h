// Small EPS files for the job file tests, made here so that every DOS
// header field is right: a plain EPS of a few lines with the line ends,
// title and header ending a case asks for, and the stand-in host's DOS EPS
// framing around it.
#pragma once
#include <string>
#include <vector>

#include "host/document/document.h"

namespace plexant::testing {

struct EpsSample {
    std::string eol = "\r\n";
    bool title = true;
    std::string endComments = "%%EndComments";  // "" leaves the line out
    std::string extraHeaderLine;                // a header line before %%EndComments
    std::string prefix;                         // bytes before the first line (a byte-order mark)
    std::string headEol;                        // line ends of the header lines when not eol

    std::vector<std::string> HeadLines() const {
        std::vector<std::string> lines = {"%!PS-Adobe-3.0 EPSF-3.0", "%%Creator: sample"};
        if (title) lines.push_back("%%Title: sample.svg");
        lines.push_back("%%BoundingBox: 0 0 100 50");
        if (!extraHeaderLine.empty()) lines.push_back(extraHeaderLine);
        lines.push_back("%%Pages: 1");
        if (!endComments.empty()) lines.push_back(endComments);
        return lines;
    }
    static std::vector<std::string> BodyLines() {
        return {"%%BeginProlog", "%%EndProlog", "%%Page: 1 1",
                "newpath 10 10 moveto 90 40 lineto 0 setgray 4 setlinewidth stroke", "showpage", "%%Trailer",
                "%%EOF"};
    }
    // The header lines, as far as %%EndComments, and the rest.
    std::string Head() const {
        std::string text = prefix;
        for (const std::string& line : HeadLines()) text += line + (headEol.empty() ? eol : headEol);
        return text;
    }
    std::string Body() const {
        std::string text;
        for (const std::string& line : BodyLines()) text += line + eol;
        return text;
    }
    std::string Bytes() const { return Head() + Body(); }
    // What the job file holds: the title line replaced, the block after the header.
    std::string Expected(const std::string& title, const std::string& block) const {
        std::string text = prefix;
        for (const std::string& line : HeadLines()) {
            text += line.rfind("%%Title:", 0) == 0 ? "%%Title: " + title + "\r\n"
                                                    : line + (headEol.empty() ? eol : headEol);
        }
        return text + block + Body();
    }
};

// The default sample as change leaves it.
template <class Change>
EpsSample Sample(Change change) {
    EpsSample sample;
    change(sample);
    return sample;
}

}  // namespace plexant::testing

// What the EPS writer's files share (WriteEps, room.h): the line end of
// its text, and the images it prints as they are read and decoded
// (eps_images.cpp).
//
// The writer's files, one concept each: eps_writer (numbers and text, the
// writer, WriteEps), eps_images (images: their bytes, decoded, in ASCII85;
// MissingImages) and eps_dos (the DOS binary header and its TIFF preview).
#pragma once
#include <pugixml.hpp>

#include <string>

namespace standin::eps {

// The end of every line the writer writes, the ASCII85 data's too.
constexpr const char* kEol = "\r\n";

// Why an image is not printed, or empty.
using Problem = std::string;

// A decoded image: its size in pixels and how PostScript reads its data.
struct Picture {
    int width = 0, height = 0;
    int components = 3;
    // 8 bits each, rows top first (PNG), or the JPEG file itself; where
    // masked, each pixel's colour follows its mask sample.
    std::string samples;
    bool jpeg = false;
    bool masked = false;   // some pixels are transparent: a mask sample of 255 paints the pixel, 0 leaves it out
    bool partial = false;  // some pixels are partly transparent: painted where at least half opaque
};

std::string Ascii85(const std::string& bytes);
Problem ImageBytes(const std::string& href, const std::string& documentPath, std::string* bytes);
std::string Href(const pugi::xml_node& image);
std::string ImageName(const std::string& href);
Problem Decode(const std::string& bytes, Picture* picture);

}  // namespace standin::eps

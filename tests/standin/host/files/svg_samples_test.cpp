// The SVG reader on drawings that no one here wrote: the sample files that
// Debian's inkscape package installs. Every one must load, and the shapes it
// reads must agree with what xmllint counts in the file and with the bounds
// the drawing program itself reports for the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "host/document/document.h"
#include "host/files/room.h"
#include "standin/host/files/svg_oracle.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using standin::ArtType;
using standin::Document;

constexpr const char* kSamples = "/usr/share/inkscape/examples";

using svg_oracle::Shell;

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// The sample as plain SVG in a file of the test's own (compressed samples
// unpacked), in a folder of this run's own: runs side by side never share it.
std::string PlainCopy(const fs::path& sample) {
    static const plexant::testing::TempFolder folder("plexant-svg-samples");
    const std::string copy = folder.File("sample-" + sample.stem().string() + ".svg");
    if (sample.extension() == ".svgz") {
        Shell("gzip -dc " + Quoted(sample.string()) + " > " + Quoted(copy));
    } else {
        fs::copy_file(sample, copy, fs::copy_options::overwrite_existing);
    }
    return copy;
}

// Shape elements the file draws directly: outside definitions, clip paths,
// masks, patterns, markers and text, and not hidden by a <switch> branch.
int XmllintShapeCount(const std::string& file) {
    const std::string shapes =
        "local-name()='path' or local-name()='rect' or local-name()='circle' or local-name()='ellipse' or "
        "local-name()='line' or local-name()='polyline' or local-name()='polygon'";
    const std::string hidden =
        "local-name()='defs' or local-name()='symbol' or local-name()='clipPath' or local-name()='mask' or "
        "local-name()='pattern' or local-name()='marker' or local-name()='text' or local-name()='flowRoot' or "
        "local-name()='switch' or local-name()='metadata'";
    const std::string xpath = "count(//*[" + shapes + "][not(ancestor::*[" + hidden + "])])";
    const std::string out = Shell("xmllint --xpath \"" + xpath + "\" " + Quoted(file) + " 2>/dev/null");
    return out.empty() ? -1 : std::stoi(out);
}

bool HasUse(const std::string& file) {
    const std::string out =
        Shell("xmllint --xpath \"count(//*[local-name()='use'])\" " + Quoted(file) + " 2>/dev/null");
    return !out.empty() && std::stoi(out) > 0;
}

// One art per shape element: paths not inside a compound path, and compound paths.
int ShapeArtCount(const Document& doc) {
    int count = 0;
    for (standin::ArtId id : doc.AllArt()) {
        const standin::Art* art = doc.GetArt(id);
        if (art->type == ArtType::CompoundPath) ++count;
        if (art->type == ArtType::Path && doc.GetArt(art->parent)->type != ArtType::CompoundPath) ++count;
    }
    return count;
}

// A copy for measuring whose page is its viewBox in pixels (one user unit a
// pixel, 0.75 pt, for the reader and the drawing program alike), with the
// viewBox origin at the page's top-left: both then give page coordinates in
// user units. False
// when the file's page size cannot be told (a size in percent without a viewBox).
bool MeasuringCopy(const std::string& file, const std::string& copy) {
    pugi::xml_document xml;
    if (!xml.load_file(file.c_str())) return false;
    pugi::xml_node svg = xml.document_element();
    std::string numbers = svg.attribute("viewBox").value();
    std::replace(numbers.begin(), numbers.end(), ',', ' ');
    double box[4] = {0, 0, 0, 0};
    std::istringstream in(numbers);
    if (!(in >> box[0] >> box[1] >> box[2] >> box[3])) {
        // Without a viewBox a user unit is a pixel (96 to the inch).
        auto pixels = [&](const char* name, double* out) {
            char unit[8] = "";
            if (std::sscanf(svg.attribute(name).value(), "%lf%7s", out, unit) < 1) return false;
            const std::string u = unit;
            const double factor = u.empty() || u == "px" ? 1 : u == "pt" ? 96.0 / 72 : u == "mm" ? 96 / 25.4
                                : u == "cm" ? 96 / 2.54 : u == "in" ? 96 : 0;
            *out *= factor;
            return factor != 0;
        };
        if (!pixels("width", &box[2]) || !pixels("height", &box[3])) return false;
        if (!svg.attribute("viewBox")) svg.append_attribute("viewBox");
        svg.attribute("viewBox").set_value(("0 0 " + std::to_string(box[2]) + " " + std::to_string(box[3])).c_str());
    }
    if (box[2] <= 0 || box[3] <= 0) return false;
    auto set = [&](const char* name, double value) {
        if (!svg.attribute(name)) svg.append_attribute(name);
        svg.attribute(name).set_value(value);
    };
    set("width", box[2]);
    set("height", box[3]);
    return xml.save_file(copy.c_str());
}

// The union of every path's bounds in pixels, y down from the page's top.
standin::Bounds DrawingBounds(const Document& doc) {
    constexpr double kPixelsPerPoint = 96.0 / 72;
    standin::Bounds b;
    for (standin::ArtId id : doc.AllArt()) {
        if (doc.GetArt(id)->type != ArtType::Path) continue;
        standin::Bounds p = doc.ArtBounds(id);
        if (p.empty) continue;
        p.left *= kPixelsPerPoint;
        p.right *= kPixelsPerPoint;
        const double t = (doc.height - p.top) * kPixelsPerPoint, u = (doc.height - p.bottom) * kPixelsPerPoint;
        if (b.empty) b = standin::Bounds{p.left, t, p.right, u, false};
        b.left = std::min(b.left, p.left);
        b.right = std::max(b.right, p.right);
        b.top = std::min(b.top, t);
        b.bottom = std::max(b.bottom, u);
    }
    return b;
}

TEST(SvgSamples, EveryInstalledSampleLoadsWithTheShapesItHolds) {
    const bool inkscape = !Shell("command -v inkscape").empty();
    if (!fs::is_directory(kSamples)) GTEST_SKIP() << kSamples << " is missing: install the inkscape package";
    if (Shell("command -v xmllint").empty()) GTEST_SKIP() << "xmllint is missing";
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(kSamples)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".svg" || ext == ".svgz") samples.push_back(entry.path());
    }
    std::sort(samples.begin(), samples.end());
    ASSERT_GE(samples.size(), 10u);
    for (const fs::path& sample : samples) {
        SCOPED_TRACE(sample.filename().string());
        const std::string file = PlainCopy(sample);
        Document doc;
        std::string error;
        ASSERT_TRUE(standin::ReadSvgFile(file, &doc, &error)) << error;
        const int expected = XmllintShapeCount(file);
        ASSERT_GE(expected, 0);
        const int read = ShapeArtCount(doc);
        // <use> draws its target once more; every other shape once.
        if (HasUse(file)) {
            EXPECT_GE(read, expected);
        } else {
            EXPECT_EQ(read, expected);
        }
        std::printf("%-36s shapes read %5d, xmllint %5d\n", sample.filename().c_str(), read, expected);

        // Bounds: the drawing program's visual bounds (strokes, markers, text
        // and filters included) hold the paths' geometric bounds, and the
        // paths span a good part of them. Clipped and masked art is drawn
        // smaller than its paths, so those files are left out.
        const std::string measured = file + ".measure.svg";
        if (!inkscape || read == 0 || !MeasuringCopy(file, measured)) continue;
        const std::string raw = Shell("grep -c -E 'clip-path|mask=' " + Quoted(file));
        if (raw.empty() || std::stoi(raw) > 0) continue;
        Document measuring;
        ASSERT_TRUE(standin::ReadSvgFile(measured, &measuring, &error)) << error;
        const standin::Bounds ours = DrawingBounds(measuring);
        const std::string query = Shell("HOME=" + Quoted(testing::TempDir()) + " inkscape --query-all " +
                                        Quoted(measured) + " 2>/dev/null | head -1");
        double x = 0, y = 0, w = 0, h = 0;
        const size_t comma = query.find(',');
        if (comma == std::string::npos ||
            std::sscanf(query.c_str() + comma + 1, "%lf,%lf,%lf,%lf", &x, &y, &w, &h) != 4) {
            ADD_FAILURE() << "inkscape answered: " << query;
            continue;
        }
        std::printf("%-36s bounds %.1f %.1f %.1f %.1f, inkscape %.1f %.1f %.1f %.1f\n", "", ours.left, ours.top,
                    ours.right, ours.bottom, x, y, x + w, y + h);
        constexpr double kSlack = 0.5;
        EXPECT_GE(ours.left, x - kSlack);
        EXPECT_GE(ours.top, y - kSlack);
        EXPECT_LE(ours.right, x + w + kSlack);
        EXPECT_LE(ours.bottom, y + h + kSlack);
        // Text the reader keeps opaque may make up most of a drawing.
        const std::string text = Shell("grep -c -E '<text|<flowRoot' " + Quoted(file));
        if (!text.empty() && std::stoi(text) > 0) continue;
        EXPECT_GE(ours.right - ours.left, 0.25 * w);
        EXPECT_GE(ours.bottom - ours.top, 0.25 * h);
    }
}

// Damaged copies of the samples (cut short, bytes changed, digits made
// huge) end in a clear error or a document, never in a crash or a hang.
TEST(SvgSamples, DamagedSamplesNeverCrashTheReader) {
    if (!fs::is_directory(kSamples)) GTEST_SKIP() << kSamples << " is missing: install the inkscape package";
    std::mt19937 random(20261215);
    int refused = 0, read = 0;
    for (const auto& entry : fs::directory_iterator(kSamples)) {
        if (entry.path().extension() != ".svg" && entry.path().extension() != ".svgz") continue;
        std::ifstream in(PlainCopy(entry.path()), std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        if (text.empty()) continue;
        for (int round = 0; round < 6; ++round) {
            std::string damaged = text;
            std::uniform_int_distribution<size_t> at(0, damaged.size() - 1);
            switch (round % 3) {
                case 0: damaged.resize(at(random)); break;
                case 1:
                    for (int i = 0; i < 20; ++i) damaged[at(random)] = static_cast<char>(random() & 0xFF);
                    break;
                default:
                    for (int i = 0; i < 20; ++i) {
                        const size_t digit = damaged.find_first_of("0123456789", at(random));
                        if (digit != std::string::npos) damaged.insert(digit, "99999999999999999999");
                    }
            }
            Document doc;
            std::string error;
            if (standin::ReadSvg(damaged, &doc, &error)) {
                ++read;
            } else {
                ++refused;
                EXPECT_FALSE(error.empty()) << entry.path().filename();
                EXPECT_EQ(doc.LayerCount(), 0);
            }
        }
    }
    std::printf("damaged samples: %d read, %d refused with a reason\n", read, refused);
    EXPECT_GT(refused, 0);
}

}  // namespace

// What a person sees of a dialog, read from its picture: every shown item
// holds its ink where its rectangle is (a text, a field's outline, a
// picture), a static text is drawn whole (all of its lines, its last word
// at the end), and no shown item overlaps an opaque one. The items come
// from the dialog's run record, as --print-dialogs lists them.
//
// Ink is any pixel that differs from the dialog's background, the
// commonest colour of its edges. Texts are measured in the dialogs' face as the stand-in
// host draws it (the plug-in's own dialogs draw the same face at the same
// sizes); the checks leave room for the two builds' rendering.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/dialogs/room.h"
#include "hostsdk/adm_suites.h"

namespace plexant::testing {

class DialogPixels {
public:
    // picturesFolder: the plug-in's Pictures folder, whose files the
    // picture items show.
    DialogPixels(const standin::Picture& picture, std::string picturesFolder)
        : picture_(picture), pictures_(std::move(picturesFolder)) {
        // The dialog's own background: the commonest colour of its edges.
        std::vector<uint32_t> sorted;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (std::min({x, y, picture.width - 1 - x, picture.height - 1 - y}) < 3)
                    sorted.push_back(picture.At(x, y));
        std::sort(sorted.begin(), sorted.end());
        int best = 0;
        for (size_t i = 0; i < sorted.size();) {
            size_t j = i;
            while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
            if (static_cast<int>(j - i) > best) {
                best = static_cast<int>(j - i);
                background_ = sorted[i];
            }
            i = j;
        }
    }

    // Every fault of the items as the picture shows them, one line each.
    std::vector<std::string> Faults(const std::vector<standin::DialogItemState>& items) const {
        std::vector<std::string> faults;
        std::vector<const standin::DialogItemState*> shown;
        for (const auto& item : items)
            if (item.visible && Inside(item.bounds)) shown.push_back(&item);
        for (const standin::DialogItemState* item : shown) {
            const std::string fault = ItemFault(*item);
            if (!fault.empty()) faults.push_back(Name(*item) + ": " + fault);
        }
        // A frame lies under what it encloses and what borders on it (a tab strip on its top edge).
        for (const standin::DialogItemState* a : shown) {
            if (a->type == hostsdk::kFrameType) continue;
            for (const standin::DialogItemState* b : shown) {
                if (a == b || !Opaque(*b) || !Overlap(a->bounds, b->bounds)) continue;
                if (Opaque(*a) && a > b) continue;  // each pair of opaque items once
                faults.push_back(Name(*a) + " lies under the opaque " + Name(*b));
            }
        }
        return faults;
    }

    static std::string Name(const standin::DialogItemState& item) {
        std::string name = "item " + std::to_string(item.id) + " (" + item.type.substr(4, item.type.size() - 9);
        if (!item.text.empty()) name += " \"" + item.text.substr(0, 40) + (item.text.size() > 40 ? "..." : "") + "\"";
        return name + ")";
    }

private:
    // A rectangle of the picture, edges included.
    struct Box {
        int left, top, right, bottom;
        int Width() const { return right - left + 1; }
        int Height() const { return bottom - top + 1; }
    };

    bool Inside(const hostsdk::IntRect& r) const {
        return r.right >= r.left && r.bottom >= r.top && r.left >= 0 && r.top >= 0 && r.right < picture_.width &&
               r.bottom < picture_.height;
    }
    // More than an edge in common (neighbours laid out edge to edge share one).
    static bool Overlap(const hostsdk::IntRect& a, const hostsdk::IntRect& b) {
        return std::min(a.right, b.right) - std::max(a.left, b.left) >= 2 &&
               std::min(a.bottom, b.bottom) - std::max(a.top, b.top) >= 2;
    }
    // Items that paint the whole of their rectangle: nothing under them shows.
    static bool Opaque(const standin::DialogItemState& item) {
        const std::string& t = item.type;
        return t == hostsdk::kTextEditType || t == hostsdk::kSpinEditType || t == hostsdk::kPopupListType ||
               t == hostsdk::kTextEditPopupType || t == hostsdk::kListBoxType || t == hostsdk::kUserType ||
               t == hostsdk::kTextPushButtonType || t == hostsdk::kPicturePushButtonType ||
               t == hostsdk::kSliderType || t == hostsdk::kScrollbarType;
    }

    bool Ink(int x, int y) const {
        const uint32_t c = picture_.At(x, y), b = background_;
        int difference = 0;
        for (int shift : {16, 8, 0})
            difference += std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        return difference >= 30;
    }
    int InkIn(const Box& box) const {
        int n = 0;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x) n += Ink(x, y) ? 1 : 0;
        return n;
    }
    // The share of the rectangle's outline (its two outermost rings) that has ink.
    double OutlineInk(const Box& b) const {
        int inked = 0, places = 0;
        const auto at = [&](int x1, int y1, int x2, int y2) {
            ++places;
            inked += Ink(x1, y1) || Ink(x2, y2) ? 1 : 0;
        };
        for (int x = b.left; x <= b.right; ++x) {
            at(x, b.top, x, b.top + 1);
            at(x, b.bottom, x, b.bottom - 1);
        }
        for (int y = b.top + 1; y < b.bottom; ++y) {
            at(b.left, y, b.left + 1, y);
            at(b.right, y, b.right - 1, y);
        }
        return places > 0 ? static_cast<double>(inked) / places : 0;
    }

    // ---- Text ----------------------------------------------------------------------------

    static int LinePitch(const standin::DialogItemState& item) { return item.font == 2 ? 10 : 12; }
    static double TextWidth(const std::string& text, int32_t font) {
        return standin::MeasureDialogText(text, font).ink;
    }

    static std::vector<std::string> Words(const std::string& text) {
        std::vector<std::string> words;
        std::string word;
        for (char c : text + " ") {
            if (c == ' ' || c == '\n' || c == '\t') {
                if (!word.empty()) words.push_back(word);
                word.clear();
            } else {
                word += c;
            }
        }
        return words;
    }

    // The columns with ink in the rows, as runs split by at least three blank columns (a space).
    std::vector<std::pair<int, int>> InkRuns(const Box& rows) const {
        std::vector<std::pair<int, int>> runs;
        int blank = 0;
        for (int x = rows.left; x <= rows.right; ++x) {
            bool inked = false;
            for (int y = rows.top; y <= rows.bottom && !inked; ++y) inked = Ink(x, y);
            if (!inked) {
                ++blank;
                continue;
            }
            if (runs.empty() || blank >= 3) runs.push_back({x, x});
            else runs.back().second = x;
            blank = 0;
        }
        return runs;
    }

    // A static text drawn whole: all the lines it wraps to at the item's width,
    // holding the ink of all its words (as wide as the text on one line, less
    // a space at each line's end), the ink that ends its last line as wide as
    // its last word.
    std::string WholeTextFault(const standin::DialogItemState& item, const Box& box) const {
        const std::vector<std::string> words = Words(item.text);
        if (words.empty()) return "";
        int first = -1;
        for (int y = box.top; y <= box.bottom && first < 0; ++y)
            for (int x = box.left; x <= box.right && first < 0; ++x)
                if (Ink(x, y)) first = y;
        if (first < 0) return "no text is drawn";
        const int pitch = LinePitch(item);
        int drawn = 0, lines = 0, reached = 0;
        std::vector<std::pair<int, int>> last;
        for (int top = first, line = 1; top <= box.bottom; top += pitch, ++line) {
            const std::vector<std::pair<int, int>> runs =
                InkRuns({box.left, top, box.right, std::min(box.bottom, top + pitch - 1)});
            if (runs.empty()) continue;
            drawn += runs.back().second - runs.front().first + 1;
            ++lines;
            reached = line;
            last = runs;
        }
        // As many lines as the text has wrapped at the item's width by the layouts' rule.
        const std::vector<std::string> wrappedLines = standin::DialogTextLines(item.text, box.Width(), item.font);
        const int wrapped = static_cast<int>(wrappedLines.size());
        if (reached < wrapped)
            return "the text is cut: " + std::to_string(reached) + " of its " + std::to_string(wrapped) +
                   " lines drawn";
        std::string oneLine;
        for (const std::string& w : words) oneLine += (oneLine.empty() ? "" : " ") + w;
        double whole = TextWidth(oneLine, item.font) - (lines - 1) * standin::MeasureDialogText(" ", item.font).advance;
        // A word the face draws wider than its item may be drawn narrower, to the item's width.
        if (words.size() == 1) whole = std::min<double>(whole, lines * box.Width());
        if (drawn < 0.8 * whole)
            return "the text is cut: " + std::to_string(lines) + " line(s) of ink " + std::to_string(drawn) +
                   " pixels wide in all, the text needs about " + std::to_string(static_cast<int>(whole));
        // The last line's last word: a word wider than a line ends in the part that wraps to the last line.
        const std::vector<std::string> lastLineWords = Words(wrappedLines.empty() ? item.text : wrappedLines.back());
        const std::string& lastWordText = lastLineWords.empty() ? words.back() : lastLineWords.back();
        const double lastWord = std::min<double>(box.Width(), TextWidth(lastWordText, item.font));
        // A line of one word (CJK has no spaces; its punctuation leaves gaps) is inked as a whole.
        const int lastInk = lastLineWords.size() == 1 ? last.back().second - last.front().first + 1
                                                      : last.back().second - last.back().first + 1;
        if (lastInk < 0.8 * lastWord - 1)
            return "its last word \"" + lastWordText + "\" is not drawn whole (the last ink " +
                   std::to_string(lastInk) + " pixels wide, the word " + std::to_string(static_cast<int>(lastWord)) +
                   ")";
        return "";
    }

    // A one-line label of at least most of its width, somewhere in the box.
    std::string LabelFault(const standin::DialogItemState& item, const Box& box) const {
        if (item.text.empty()) return "";
        const std::vector<std::pair<int, int>> runs = InkRuns(box);
        const int drawn = runs.empty() ? 0 : runs.back().second - runs.front().first + 1;
        const double width = std::min<double>(box.Width(), TextWidth(item.text, item.font));
        if (drawn < 0.8 * width - 1)
            return "its text is not shown (ink " + std::to_string(drawn) + " pixels wide, the text " +
                   std::to_string(static_cast<int>(width)) + ")";
        return "";
    }

    // ---- Pictures --------------------------------------------------------------------------

    // The picture file's visible pixels that show at its top-left corner or
    // centred in the box; empty when the file is missing or shows nothing.
    std::string PictureFault(int32_t id, const Box& box) const {
        if (id == 0) return "";
        const std::string file = pictures_ + "/" + std::to_string(id) + ".png";
        if (!std::filesystem::exists(file)) return "";  // a missing picture file: not this check's fault
        const standin::Picture art = standin::Picture::ReadPngOn(file, background_);
        std::vector<std::pair<int, int>> visible;
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x)
                if (DiffersFromBackground(art.At(x, y))) visible.push_back({x, y});
        if (visible.empty()) return "";
        double best = 0;
        for (const auto& [dx, dy] :
             {std::pair{0, 0}, std::pair{(box.Width() - art.width) / 2, (box.Height() - art.height) / 2}}) {
            int shown = 0, inside = 0;
            for (const auto& [x, y] : visible) {
                const int px = box.left + dx + x, py = box.top + dy + y;
                if (px < box.left || px > box.right || py < box.top || py > box.bottom) continue;
                ++inside;
                shown += Ink(px, py) ? 1 : 0;
            }
            if (inside > 0) best = std::max(best, static_cast<double>(shown) / inside);
        }
        if (best < 0.6)
            return "picture " + std::to_string(id) + " is not shown (" + std::to_string(int(best * 100)) + " %)";
        return "";
    }
    bool DiffersFromBackground(uint32_t p) const {
        int difference = 0;
        for (int shift : {16, 8, 0})
            difference +=
                std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((background_ >> shift) & 0xFF));
        return difference >= 30;
    }

    // ---- One item ----------------------------------------------------------------------------

    std::string ItemFault(const standin::DialogItemState& item) const {
        const Box box{item.bounds.left, item.bounds.top, item.bounds.right, item.bounds.bottom};
        const std::string& t = item.type;
        const int area = box.Width() * box.Height();
        if (t == hostsdk::kTextStaticType) return WholeTextFault(item, box);
        if (t == hostsdk::kTextCheckBoxType || t == hostsdk::kTextRadioButtonType) {
            if (InkIn({box.left, box.top, std::min(box.right, box.left + 13), box.bottom}) < 8)
                return "no box or button is drawn";
            return LabelFault(item, {std::min(box.right, box.left + 14), box.top, box.right, box.bottom});
        }
        if (t == hostsdk::kTextEditType || t == hostsdk::kSpinEditType || t == hostsdk::kPopupListType ||
            t == hostsdk::kTextEditPopupType) {
            if (OutlineInk(box) < 0.5)
                return "its field is not drawn (" + std::to_string(int(OutlineInk(box) * 100)) + " % of its outline)";
            return LabelFault(item, {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2});
        }
        if (t == hostsdk::kFrameType) {
            if (OutlineInk(box) < 0.5) return "its outline is not drawn";
            return "";
        }
        if (t == hostsdk::kTextPushButtonType || t == hostsdk::kSliderType || t == hostsdk::kScrollbarType) {
            if (InkIn(box) < area / 20) return "nothing is drawn";
            return "";
        }
        if (t == hostsdk::kListBoxType) {
            if (!item.entries.empty() && InkIn(box) < area / 50) return "its rows are not drawn";
            return "";
        }
        if (t == hostsdk::kPictureStaticType || t == hostsdk::kPicturePushButtonType ||
            t == hostsdk::kPictureRadioButtonType)
            return PictureFault(item.pictureId, box);
        return "";
    }

    const standin::Picture& picture_;
    std::string pictures_;
    uint32_t background_ = 0;
};

}  // namespace plexant::testing

// Registry of the emulated dialog-manager suites, with the Basic suite
// (alerts, work area, choosers, units, cursors, popup menus) and the Host
// suite. The alerts, the file and folder choosers and the application's name come from
// the host's user suite; with the host's script suite the colour chooser and
// the popup menus take its queued answers instead of a user.
#include "dialogmgr/emulated_suites.h"

#include <wx/colordlg.h>
#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dialogmgr/emulation.h"
#include "hostsdk/suites.h"
#include "shell/plugin_files.h"
#include "shell/suites.h"

namespace plexant {

namespace {

using namespace dm;

void BasicErrorAlert(const char* text) {
    if (sAIUser != nullptr && sAIUser->ErrorAlert != nullptr) sAIUser->ErrorAlert(text);
}

void BasicMessageAlert(const char* text) {
    if (sAIUser != nullptr && sAIUser->MessageAlert != nullptr) sAIUser->MessageAlert(text);
}

// Turns the first display's origin and size into edges. The point and work-area calls build on it,
// so all of them answer from the fixed size below while no widgets run.
hostsdk::DialogRect ScreenArea() {
    if (WidgetsRunning()) {
        const wxRect r = wxDisplay(0u).GetGeometry();
        return {r.x, r.y, r.x + r.width, r.y + r.height};
    }
    return {0, 0, 1280, 1024};
}

int32_t GetScreenArea(hostsdk::DialogRect* area) {
    if (area != nullptr) *area = ScreenArea();
    return 1;
}

int32_t GetWorkArea(hostsdk::DialogRect* area) {
    const hostsdk::DialogRect s = ScreenArea();
    // WorkAreaOf takes an origin and a size, so the edges are turned back into a width and height.
    // The fallback screen gives 4, 4, 1268, 992.
    if (area != nullptr) *area = WorkAreaOf(s.left, s.top, s.right - s.left, s.bottom - s.top);
    return 1;
}

int32_t IsPointInWorkArea(const hostsdk::DialogPoint* point, hostsdk::DialogRect* area) {
    hostsdk::DialogRect work{};
    GetWorkArea(&work);
    if (area != nullptr) *area = work;
    // The area was filled in above even for a null or outside point. All four edges count as
    // inside: with a right edge of 1268, h 1268 is in and 1269 is out.
    return point != nullptr && point->h >= work.left && point->h <= work.right && point->v >= work.top &&
           point->v <= work.bottom;
}

// A path that does not fit is not cut: the chooser answers nothing.
int32_t CopyPath(const char* chosen, char* path, int32_t size) {
    // Without room for even a terminator the buffer is left untouched; in the other failures below
    // it is made an empty string.
    if (path == nullptr || size <= 0) return 0;
    const size_t n = std::strlen(chosen);
    // The size includes the terminator, so a path of 10 bytes needs a size of at least 11. An
    // empty choice counts as no choice.
    if (n == 0 || n >= static_cast<size_t>(size)) {
        path[0] = '\0';
        return 0;
    }
    std::memcpy(path, chosen, n + 1);
    return 1;
}

int32_t AskOpenFile(const char* title, const char*, const char*, int32_t, char* path, int32_t size) {
    if (sAIUser == nullptr || sAIUser->OpenFileDialog == nullptr) return 0;
    // Starts empty so that a host dialog which reports success but writes nothing reaches CopyPath
    // with length 0 and is answered as no choice. The other two choosers rely on the same.
    char chosen[4096] = "";
    if (sAIUser->OpenFileDialog(title ? title : "", chosen, sizeof chosen) != hostsdk::kNoError) return 0;
    return CopyPath(chosen, path, size);
}

int32_t AskSaveFile(const char* title, const char*, const char*, const char* defaultName, char* path, int32_t size) {
    if (sAIUser == nullptr || sAIUser->SaveFileDialog == nullptr) return 0;
    char chosen[4096] = "";
    if (sAIUser->SaveFileDialog(title ? title : "", defaultName ? defaultName : "", chosen, sizeof chosen) !=
        hostsdk::kNoError)
        return 0;
    return CopyPath(chosen, path, size);
}

int32_t AskFolder(const char* title, const char* initialPath, char* path, int32_t size) {
    if (sAIUser == nullptr || sAIUser->FolderDialog == nullptr) return 0;
    char chosen[4096] = "";
    if (sAIUser->FolderDialog(title ? title : "", initialPath ? initialPath : "", chosen, sizeof chosen) !=
        hostsdk::kNoError)
        return 0;
    return CopyPath(chosen, path, size);
}

// Only OK counts; the 8-bit components come back scaled to 16 bits. A
// script's answer is given in the real dialog.
int32_t ChooseColour(int32_t h, int32_t v, const hostsdk::DialogRGB* seed, hostsdk::DialogRGB* chosen) {
    if (chosen == nullptr) return 0;
    ScriptedColour answer;
    const hostsdk::DialogScriptSuite* script = ScriptSuite();
    const bool scripted = script != nullptr;
    if (scripted) {
        int32_t ok = 0;
        // A script suite without this function leaves ok at 0, which counts as Cancel.
        if (script->NextColourAnswer != nullptr)
            script->NextColourAnswer(&ok, &answer.red, &answer.green, &answer.blue);
        answer.ok = ok != 0;
    }
    wxColour colour(answer.red, answer.green, answer.blue);
    if (WidgetsRunning() && (!scripted || ToolkitPicks())) {
        wxColourData data;
        // The dialog works in 8 bits, so only the high byte of each seed component survives:
        // 0x80FF is shown as 0x80 and, if accepted as it is, comes back as 0x8080.
        if (seed != nullptr) data.SetColour(wxColour(seed->red >> 8, seed->green >> 8, seed->blue >> 8));
        wxColourDialog dialog(HostTopWindow(), &data);
        dialog.Move(h, v);
        if (ShowColourDialog(&dialog, scripted ? &answer : nullptr) != wxID_OK) return 0;
        colour = dialog.GetColourData().GetColour();
    } else if (!answer.ok) {
        return 0;
    }
    // 255 becomes 65535: white stays white.
    *chosen = {static_cast<uint16_t>(colour.Red() * 257), static_cast<uint16_t>(colour.Green() * 257),
               static_cast<uint16_t>(colour.Blue() * 257)};
    return 1;
}

int32_t GetAppUnits() {
    int16_t ruler = 0;
    // Without a document suite or a readable ruler the answer is 0, the same code that ruler 0
    // gives.
    if (sAIDocument == nullptr || sAIDocument->GetDocumentRulerUnits(&ruler) != hostsdk::kNoError) return 0;
    return DialogUnitOfRuler(ruler);
}

hostsdk::HostError SetAppUnits(int32_t, int32_t unitCode) {
    if (sAIDocument == nullptr) return hostsdk::kSuiteNotFoundError;
    return sAIDocument->SetDocumentRulerUnits(static_cast<int16_t>(RulerOfDialogUnit(unitCode)));
}

// ---- Cursors ---------------------------------------------------------------------------

int32_t gCurrentCursor = 0;

// Made current for the whole application, as the host's own cursor call does;
// the answer is the cursor shown before (0 the host's own), or 0 when the
// plug-in has no such cursor, which leaves the one shown.
int32_t SetPluginCursor(hostsdk::PluginRef, int32_t id) {
    // Only the low 16 bits name the cursor: 0x10005 loads and records cursor 5.
    id &= 0xFFFF;
    const wxCursor* cursor = nullptr;
    if (const hostsdk::HostError refused = LoadPluginCursor(id, &cursor)) return refused;
    if (cursor == nullptr) return 0;
    if (WidgetsRunning()) wxSetCursor(*cursor);
    const int32_t previous = gCurrentCursor;
    // Recorded only once a cursor was found, so a failed call leaves both the shown cursor and
    // CurrentPluginCursor as they were.
    gCurrentCursor = id;
    return previous;
}

// ---- Popup menus: lists of entries shown as a menu ------------------------------------

std::vector<std::unique_ptr<WxADMList>>& Menus() {
    static std::vector<std::unique_ptr<WxADMList>> menus;
    return menus;
}

int32_t CreatePopupMenuList(hostsdk::ListRef* list) {
    // Asked before the null check, so an injected error comes back even when the caller passed no
    // place for the list.
    if (const hostsdk::HostError fault = InjectedFault("ADM Basic Suite.CreatePopupMenuList")) return fault;
    if (list == nullptr) return 0;
    auto menu = std::make_unique<WxADMList>();
    *list = Ref(menu.get());
    // ToList accepts only live objects, so the list must be entered here before its handle can be
    // used. The move into the owner comes last, as it leaves the local pointer empty.
    Live().insert(menu.get());
    Menus().push_back(std::move(menu));
    return 0;
}

// A positive position counts from 1, separators included, and overrides the text: of three
// entries, 2 gives index 1, and 4 gives -1 even if the text matches. Otherwise the first entry
// with exactly that text wins, and an empty text matches none.
int32_t ChosenIndex(const WxADMList* list, int32_t position, const std::string& text) {
    const auto count = static_cast<int32_t>(list->entries.size());
    if (position > 0) return position <= count ? position - 1 : -1;
    for (int32_t i = 0; i < count; ++i)
        if (!text.empty() && list->entries[i]->text == text) return i;
    return -1;
}

// The menu closes with the choice as its active entry; a dismissed menu, a
// separator or a window that is no live dialog of ours leaves none. A
// script's answer is clicked in the real menu once it shows.
int32_t ShowPopupMenuList(hostsdk::ListRef ref, void* window, int32_t h, int32_t v) {
    WxADMList* list = ToList(ref);
    if (list == nullptr) return 0;
    // Clears the choice of an earlier showing first, so each way out below that picks nothing
    // leaves none.
    list->active = -1;
    int32_t index = -1;
    const hostsdk::DialogScriptSuite* script = ScriptSuite();
    if (script != nullptr) {
        // The script is told the rows as text: a separator as "-", a checked entry Grid as
        // "*Grid", any other as its plain text.
        std::vector<std::string> shown;
        for (const auto& entry : list->entries)
            shown.push_back(entry->separator ? "-" : (entry->checked ? "*" : "") + entry->text);
        // The pointers are taken only after the last string is in place, since a growing vector
        // moves its strings and would leave earlier pointers dangling.
        std::vector<const char*> texts;
        for (const std::string& text : shown) texts.push_back(text.c_str());
        script->PopupShown(static_cast<int32_t>(texts.size()), texts.data());
        int32_t position = 0;
        char text[1024] = "";
        if (script->NextPopupAnswer != nullptr && script->NextPopupAnswer(&position, text, sizeof text) != 0)
            index = ChosenIndex(list, position, text);
    }
    WxADMDialog* dialog = ToDialog(static_cast<hostsdk::DialogRef>(window));
    // A user needs only a live dialog and running widgets. A script also needs a toolkit that can
    // pick in menus and a dialog already on screen; failing that, its answer is used without a
    // menu.
    const bool real =
        dialog != nullptr && WidgetsRunning() && (script == nullptr || (ToolkitPicks() && dialog->IsShown()));
    if (real) {
        wxMenu menu;
        for (size_t i = 0; i < list->entries.size(); ++i) {
            const WxADMEntry& entry = *list->entries[i];
            if (entry.separator) {
                menu.AppendSeparator();
                continue;
            }
            // Menu ids are the entry index plus 1, and separators use up an index too, so the
            // selection converts straight back. With A, a separator and B, B has id 3 and comes
            // back as index 2.
            wxMenuItem* item = menu.Append(static_cast<int>(i) + 1, FromUtf8(entry.text), wxEmptyString,
                                           entry.checked ? wxITEM_CHECK : wxITEM_NORMAL);
            if (entry.checked) item->Check(true);
        }
        bool opened = false;
        // Set up before the menu opens because the selection call below does not return until the
        // menu has closed. An index of -1 makes the script dismiss it.
        if (script != nullptr) PickWhenShown(&menu, index, &opened);
        // The caller gives screen coordinates, while the menu is placed relative to the dialog's
        // client area.
        const wxPoint at = dialog->ScreenToClient(wxPoint(h, v));
        const int chosen = dialog->GetPopupMenuSelectionFromUser(menu, at);
        // A script's menu that could not open (another program's grab on a
        // shared display) still takes its answer.
        if (script == nullptr || opened) index = chosen > 0 ? chosen - 1 : -1;
    } else if (script == nullptr) {
        // No menu could be shown and no script answers, so the active entry stays at -1.
        return 0;
    }
    // Both the user's and the script's choices pass through here, so a script that names a
    // separator's position also ends with no active entry.
    if (index >= 0 && index < static_cast<int32_t>(list->entries.size()) && !list->entries[index]->separator)
        list->active = index;
    return 0;
}

int32_t DestroyPopupMenuList(hostsdk::ListRef ref) {
    WxADMList* list = ToList(ref);
    // A list with an item is owned by that item and goes with it; only lists held by Menus are
    // destroyed here.
    if (list == nullptr || list->item != nullptr) return 0;
    // The handles of the entries and the list leave the live set while the records still exist.
    // Erasing the owner below frees them all, and a handle left behind would point at freed
    // memory.
    for (auto& entry : list->entries) Live().erase(entry.get());
    Live().erase(list);
    std::erase_if(Menus(), [list](const auto& m) { return m.get() == list; });
    return 0;
}

hostsdk::ADMBasicSuite MakeBasic() {
    // The empty braces zero the record, so a function that is not assigned below stays null.
    hostsdk::ADMBasicSuite basic{};
    basic.ShowErrorAlert = BasicErrorAlert;
    basic.ShowMessageAlert = BasicMessageAlert;
    basic.IsPointInWorkArea = IsPointInWorkArea;
    basic.AskOpenFile = AskOpenFile;
    basic.AskFolder = AskFolder;
    basic.AskSaveFile = AskSaveFile;
    basic.ChooseColour = ChooseColour;
    basic.SetAppUnits = SetAppUnits;
    basic.GetAppUnits = GetAppUnits;
    basic.GetWorkArea = GetWorkArea;
    basic.GetScreenArea = GetScreenArea;
    basic.SetPluginCursor = SetPluginCursor;
    basic.CreatePopupMenuList = CreatePopupMenuList;
    basic.ShowPopupMenuList = ShowPopupMenuList;
    basic.DestroyPopupMenuList = DestroyPopupMenuList;
    return basic;
}

void GetAppName(char* buffer, int32_t size) {
    if (buffer == nullptr || size <= 0) return;
    // Leaves a terminated empty name when the host has no function to give one.
    buffer[0] = '\0';
    if (sAIUser != nullptr && sAIUser->GetApplicationName != nullptr)
        sAIUser->GetApplicationName(buffer, static_cast<size_t>(size));
}

hostsdk::ADMHostSuite MakeHost() {
    hostsdk::ADMHostSuite host{};
    host.GetAppName = GetAppName;
    return host;
}

const hostsdk::ADMBasicSuite kEmulatedBasic = MakeBasic();
const hostsdk::ADMHostSuite kEmulatedHost = MakeHost();
// This record and the next are given no functions, yet they have rows in the table, so looking
// them up yields a record and not null.
const hostsdk::ADMIconSuite kEmulatedIcon{};
const hostsdk::ADMDialogGroupSuite kEmulatedDialogGroup{};

struct EmulatedSuite {
    const char* name;
    int32_t version;
    const void* record;
};

// Name and version come from the suite's own type, so a row cannot disagree with its declaration.
// The record is only pointed at and must outlive the table, as callers are handed that same
// pointer.
#define SUITE_ROW(TYPE, RECORD) {hostsdk::TYPE::kName, hostsdk::TYPE::kVersion, RECORD}
const EmulatedSuite kEmulatedSuites[] = {
    SUITE_ROW(ADMBasicSuite, &kEmulatedBasic),
    SUITE_ROW(ADMDialogSuite, DialogSuiteRecord()),
    SUITE_ROW(ADMItemSuite, ItemSuiteRecord()),
    SUITE_ROW(ADMDrawerSuite, DrawerSuiteRecord()),
    SUITE_ROW(ADMNotifierSuite, NotifierSuiteRecord()),
    SUITE_ROW(ADMIconSuite, &kEmulatedIcon),
    SUITE_ROW(ADMListSuite, ListSuiteRecord()),
    SUITE_ROW(ADMEntrySuite, EntrySuiteRecord()),
    SUITE_ROW(ADMTrackerSuite, TrackerSuiteRecord()),
    SUITE_ROW(ADMImageSuite, ImageSuiteRecord()),
    SUITE_ROW(ADMDialogGroupSuite, &kEmulatedDialogGroup),
    SUITE_ROW(ADMHostSuite, &kEmulatedHost),
};
#undef SUITE_ROW

// Indexed by ruler unit, giving the dialog unit. The values are all different, so the search back
// in RulerOfDialogUnit has one answer: ruler 6 gives 10, and 10 gives 6. The length must match the
// 8 in both functions.
constexpr int32_t kUnitOfRuler[] = {0, 2, 4, 1, 5, 3, 10, 8};

}  // namespace

hostsdk::HostError dm::LoadPluginCursor(int32_t id, const wxCursor** cursor) {
    // Callers receive pointers into this map. Its elements stay where they are as others are
    // added, and none is removed, so the pointers remain good for later calls.
    static std::map<int32_t, wxCursor> cursors;
    *cursor = nullptr;
    auto it = cursors.find(id);
    if (it == cursors.end()) {
        char path[4096] = "";
        const std::string name = "Cursors/" + std::to_string(id) + ".png";
        // A refusal is returned before anything is stored, so the next call for this id asks
        // again.
        if (const int32_t refused = FileBesidePlugin(name.c_str(), path, sizeof path)) return refused;
        // Stays an invalid cursor when the file is missing or cannot be read. It is stored all the
        // same, which spares later calls the disk and makes them answer null without an error.
        wxCursor loaded;
        if (WidgetsRunning() && wxFileExists(wxString::FromUTF8(path))) {
            wxLogNull quiet;  // a damaged file is no cursor
            wxImage image;
            if (image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) {
                const wxPoint spot = CursorHotSpot(path);
                // The hot spot travels as options on the image and must be set before the cursor
                // is made from it, as that is when they are read.
                image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, spot.x);
                image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, spot.y);
                loaded = wxCursor(image);
            }
        }
        // Cached once the toolkit could answer, found or not.
        if (!WidgetsRunning()) return hostsdk::kNoError;
        it = cursors.emplace(id, loaded).first;
    }
    if (it->second.IsOk()) *cursor = &it->second;
    return hostsdk::kNoError;
}

// A cursor picture's hot spot, from its "HotSpot" text chunk ("X Y"), which
// comes before the image data; the top left when it has none.
wxPoint dm::CursorHotSpot(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {0, 0};
    wxPoint spot{0, 0};
    unsigned char head[8];
    if (std::fread(head, 1, 8, file) == 8 && std::memcmp(head, "\x89PNG\r\n\x1a\n", 8) == 0) {
        while (std::fread(head, 1, 8, file) == 8) {
            // Each chunk starts with a big-endian length and a four-letter type: bytes 0, 0, 0, 13
            // mean 13 bytes of data.
            const uint32_t length =
                uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3];
            // The length limit is tested before the buffer is allocated, so a damaged length
            // cannot ask for gigabytes. Either case ends the search with the top left.
            if (std::memcmp(head + 4, "IDAT", 4) == 0 || length > 4096) break;
            std::vector<char> data(length);
            // The 4 bytes skipped after the data are the chunk's checksum, which is not verified;
            // without the skip the next header would be read from the wrong place.
            if (std::fread(data.data(), 1, length, file) != length || std::fseek(file, 4, SEEK_CUR) != 0) break;
            const std::string text(data.begin(), data.end());
            int x = 0, y = 0;
            // The compared 8 characters include the zero that ends the keyword, so a longer
            // keyword such as HotSpots does not match and the numbers start at offset 8. The text
            // "7 3" gives x 7, y 3; one without two numbers is passed over and the search goes on.
            if (std::memcmp(head + 4, "tEXt", 4) == 0 && text.rfind(std::string("HotSpot", 8), 0) == 0 &&
                std::sscanf(text.c_str() + 8, "%d %d", &x, &y) == 2) {
                spot = {x, y};
                break;
            }
        }
    }
    std::fclose(file);
    return spot;
}

int32_t dm::CurrentPluginCursor() { return gCurrentCursor; }

hostsdk::DialogRect WorkAreaOf(int32_t x, int32_t y, int32_t width, int32_t height) {
    // Insets of 4 at the left and top, 12 at the right and 32 at the bottom: an x of 100 with
    // width 800 gives edges 104 and 888.
    return {x + 4, y + 4, x + width - 12, y + height - 32};
}

int32_t DialogUnitOfRuler(int32_t ruler) { return ruler >= 0 && ruler < 8 ? kUnitOfRuler[ruler] : 0; }

// Searches the table backwards: 2 gives ruler 1, while 9 is not in it and comes back as 9.
int32_t RulerOfDialogUnit(int32_t unit) {
    for (int32_t ruler = 0; ruler < 8; ++ruler)
        if (kUnitOfRuler[ruler] == unit) return ruler;
    return unit;
}

const void* LookupEmulatedSuite(const char* name, int32_t version) {
    // Both must match exactly, so another version of a known suite is answered with null. The name
    // must not be null, as it is compared as a string.
    for (const EmulatedSuite& suite : kEmulatedSuites)
        if (suite.version == version && std::strcmp(suite.name, name) == 0) return suite.record;
    return nullptr;
}

}  // namespace plexant

// The registry of the emulated dialog-manager suites, its Basic suite's pure
// parts, and the widget application's life in a host process.
#include "dialogmgr/emulated_suites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>

#include "shell/not_available.h"
#include "shell/suites.h"
#include "support/dialog_fixture.h"

namespace plexant::testing {
namespace {

// A record's slot, read as a pointer.
bool Filled(const void* record, int slot) {
    // Treats the record as a plain array of pointers, so slot n lies n pointer widths from its
    // start. Nothing here checks a bound or a null record; the caller must do both.
    return static_cast<void* const*>(record)[slot] != nullptr;
}

TEST(EmulatedSuites, EveryRecordFillsExactlyItsProvidedSlots) {
    struct Row {
        const char* name;
        int32_t version;
        // How many slots the loop walks, so it must not exceed the pointers the record holds. With
        // 0, as for the Icon Suite, the row checks just that the lookup finds a record.
        int slots;
        std::vector<int> provided;
    };
    const Row rows[] = {
        {"ADM Basic Suite", 5, 33, {2, 3, 5, 10, 11, 12, 13, 14, 15, 23, 24, 25, 30, 31, 32}},
        {"ADM Dialog Suite", 3, 78, {0,  1,  3,  4,  5,  6,  18, 19, 22, 23, 26, 27, 30, 31, 36,
                                     37, 38, 39, 40, 41, 46, 48, 53, 68, 69, 73, 74, 75, 76, 77}},
        {"ADM Notifier Suite", 1, 4, {0, 1, 2, 3}},
        {"ADM Icon Suite", 1, 0, {}},
        {"ADM Dialog Group Suite", 1, 0, {}},
        {"ADM Tracker Suite", 2, 8, {0, 1, 2, 4, 7}},
        {"ADM Image Suite", 1, 10, {0, 1, 6, 7, 8, 9}},
        {"ADM Host Suite", 6, 18, {17}},
        {"ADM List Suite", 1, 32, {2, 7, 9, 11, 17, 19, 20, 21, 22, 23, 24, 27, 29, 30, 31}},
    };
    for (const Row& row : rows) {
        // A missing record ends the test here, before Filled would read through null.
        const void* record = LookupEmulatedSuite(row.name, row.version);
        ASSERT_NE(record, nullptr) << row.name;
        for (int slot = 0; slot < row.slots; ++slot) {
            const bool provided = std::find(row.provided.begin(), row.provided.end(), slot) != row.provided.end();
            EXPECT_EQ(Filled(record, slot), provided) << row.name << " slot " << slot;
        }
    }
    // These three are checked for presence alone, at versions 4, 7 and 2. The character at index
    // 4, the first after "ADM ", tells Drawer from Entry.
    for (const char* name : {"ADM Item Suite", "ADM Drawer Suite", "ADM Entry Suite"})
        EXPECT_NE(LookupEmulatedSuite(name, std::string(name) == "ADM Item Suite" ? 4
                                            : name[4] == 'D'                      ? 7
                                                                                  : 2),
                  nullptr)
            << name;
    EXPECT_EQ(LookupEmulatedSuite("ADM Item Suite", 3), nullptr) << "only the version the plug-in asks for";
    EXPECT_EQ(LookupEmulatedSuite("ADM Nothing Suite", 1), nullptr);
}

TEST(EmulatedSuites, WorkAreaAndUnits) {
    struct Area {
        int32_t x, y, w, h;
        hostsdk::DialogRect work;
    };
    // The insets are 4 at the left and top, 12 at the right and 32 at the bottom. The second area
    // has an origin off zero, which shows that right and bottom are positions, not sizes: 100 +
    // 1280 - 12 = 1368 and 50 + 1024 - 32 = 1042.
    for (const Area& a :
         {Area{0, 0, 1280, 1024, {4, 4, 1268, 992}}, Area{100, 50, 1280, 1024, {104, 54, 1368, 1042}}}) {
        const hostsdk::DialogRect r = WorkAreaOf(a.x, a.y, a.w, a.h);
        EXPECT_EQ(r.left, a.work.left);
        EXPECT_EQ(r.top, a.work.top);
        EXPECT_EQ(r.right, a.work.right);
        EXPECT_EQ(r.bottom, a.work.bottom);
    }
    // Indexed by ruler unit. No value occurs twice, so the way back is unambiguous: ruler 6 gives
    // 10, and 10 gives 6.
    const int32_t dialogUnit[] = {0, 2, 4, 1, 5, 3, 10, 8};
    for (int32_t ruler = 0; ruler < 8; ++ruler) {
        EXPECT_EQ(DialogUnitOfRuler(ruler), dialogUnit[ruler]) << ruler;
        EXPECT_EQ(RulerOfDialogUnit(dialogUnit[ruler]), ruler) << ruler;
    }
    // Past either end of the table the answer is 0, the same as for ruler unit 0.
    EXPECT_EQ(DialogUnitOfRuler(8), 0);
    EXPECT_EQ(DialogUnitOfRuler(-1), 0);
    EXPECT_EQ(RulerOfDialogUnit(7), 7) << "a code without a ruler unit passes through";
}

class WidgetAppTest : public DialogTest {};

// The toolkit's start-up leaves the process locale alone; dialogs run in
// the user's locale on their own thread. The toolkit starts at the first
// call that needs it (here the screen's size), under a user's locale that
// is not the process's.
TEST_F(WidgetAppTest, StartUpKeepsTheProcessLocaleAndTheHostWindowEnabled) {
    // A null locale asks for the current one and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_TRUE(DialogSuitesServed());
    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv; afterwards that pointer is
    // just compared with null.
    const std::string previous = saved ? saved : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    const auto* basic = static_cast<const hostsdk::ADMBasicSuite*>(LookupEmulatedSuite("ADM Basic Suite", 5));
    ASSERT_NE(basic, nullptr);
    hostsdk::DialogRect screen{};
    // Has to run while LC_ALL is still replaced, or the start-up would not meet the foreign
    // locale.
    basic->GetScreenArea(&screen);
    if (saved != nullptr) {
        setenv("LC_ALL", previous.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
    EXPECT_EQ(screen.right - screen.left, 1920) << "the display's screen, measured by the started toolkit";
    EXPECT_EQ(screen.bottom - screen.top, 1080);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

TEST(WidgetAppLife, WithoutADisplayDialogsSayTheyCannotOpen) {
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display ? display : "";
    // Must come before the start, which then finds no display to open and returns 1.
    unsetenv("DISPLAY");
    EXPECT_EQ(StartWidgetApp(), 1);
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    StopWidgetApp();
}

}  // namespace
}  // namespace plexant::testing

// Factory defaults of the settings block, its descriptor table and the
// per-family tool default accessors.
#include "shell/settings_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/tool_defaults.h"

namespace plexant {
namespace {

// A block as start-up leaves it: garbage, then zero-filled, with gSettings on it.
class SettingsBlockTest : public ::testing::Test {
protected:
    // Runs before each test. The current gSettings is kept in saved_, because the pointer is
    // global and other tests in the same program may rely on it.
    void SetUp() override {
        saved_ = gSettings;
        block_ = std::make_unique<SettingsBlock>();
        // Both fills treat the block as raw bytes, as does the memcmp in the setter test, so
        // SettingsBlock must stay a type that can be copied byte by byte.
        std::memset(block_.get(), 0xA5, sizeof(SettingsBlock));
        std::memset(block_.get(), 0, sizeof(SettingsBlock));
        gSettings = block_.get();
    }
    // TearDown runs before the fixture's members are destroyed, so gSettings has left block_ by
    // the time unique_ptr frees it.
    void TearDown() override { gSettings = saved_; }

    // Turns a row into the address of its field: row.offset counts bytes from the start of the
    // block, and row.size bytes from there belong to the field.
    const unsigned char* Field(const SettingDescriptor& row) const {
        return reinterpret_cast<const unsigned char*>(block_.get()) + row.offset;
    }

    std::unique_ptr<SettingsBlock> block_;
    SettingsBlock* saved_ = nullptr;
};

// The factory values themselves are pinned by FirstStartValues and the
// millimetre table below; here only what has none.
TEST_F(SettingsBlockTest, RowsWithoutAFactoryValueStayZero) {
    SetFactoryDefaults();
    for (const SettingDescriptor& row : SettingDescriptors()) {
        // Block rows are checked even when they are marked as having a factory value; rows of
        // other types are skipped as soon as they have one.
        if (row.hasFactoryValue && row.type != SettingType::Block) continue;
        SCOPED_TRACE(row.key);
        const unsigned char* field = Field(row);
        // Compares bytes and not values, so one test serves text, integers and floats alike. A
        // float of -0.0 would fail here, since its sign bit is set.
        EXPECT_TRUE(std::all_of(field, field + row.size, [](unsigned char b) { return b == 0; }));
    }
    // The real speeds of families 0 to 6 have no factory value either.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block_->familyToolDefaults[i].realSpeed, 0.0f) << i;
}

TEST_F(SettingsBlockTest, FirstStartValues) {
    SetFactoryDefaults();
    EXPECT_STREQ(block_->plotter, "<kRovaSeries>");
    EXPECT_STREQ(block_->command, "<Korvel-2>");
    EXPECT_EQ(block_->portType, 0);
    EXPECT_EQ(block_->setup, 0);
    EXPECT_EQ(block_->moveToCutLayerCaution, 1);
    EXPECT_EQ(block_->shadowColor.red, 32768);
    EXPECT_EQ(block_->shadowColor.green, 32768);
    EXPECT_EQ(block_->shadowColor.blue, 32768);
    // These are 1300 mm and 2000 mm in points: 1300 * 72 / 25.4 = 3685.0393 and 2000 * 72 / 25.4 =
    // 5669.2915, rounded to float. The comparison is exact, so another order of rounding in the
    // conversion can break it.
    EXPECT_EQ(block_->tileWidth, 3685.0393f);
    EXPECT_EQ(block_->tileHeight, 5669.2915f);

    const FamilyToolDefault* families = block_->familyToolDefaults;
    EXPECT_STREQ(families[0].tool, "CT1");
    EXPECT_STREQ(families[2].tool, "<kMediaTarnToolMillngText>");
    // Family 7 alone starts with a real speed; the test above holds families 0 to 6 at zero.
    EXPECT_EQ(families[7].realSpeed, 20.0f);
    for (int i = 0; i < kFamilyCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(families[i].speed, 30);
        EXPECT_EQ(families[i].press, 100);
        EXPECT_EQ(families[i].offset, 0.3f);
    }
    // Families sharing their keys start alike.
    EXPECT_STREQ(families[5].tool, families[0].tool);
    // The getter test reads "1" as the name of family 7, so together the two tests pin the name of
    // family 1 as well.
    EXPECT_STREQ(families[7].tool, families[1].tool);
}

// Lengths given in millimetres land on the right number of points.
TEST_F(SettingsBlockTest, MillimetreValuesConvertToPoints) {
    SetFactoryDefaults();
    struct Case {
        const char* name;
        float points;
        double millimetres;
    };
    // clang-format off
    const Case cases[] = {
        {"initSheetWidth", block_->initSheetWidth, 1300},   {"initSheetHeight", block_->initSheetHeight, 2000},
        {"tilOverlap", block_->tilOverlap, 10},             {"tilMarkSize", block_->tilMarkSize, 20},
        {"trapSize", block_->trapSize, 5},                  {"tomboLineWidth", block_->tomboLineWidth, 0.4},
        {"tomboFatLineWidth", block_->tomboFatLineWidth, 0.6}, {"weedWidthDistance", block_->weedWidthDistance, 50},
        {"joinPathErrRange", block_->joinPathErrRange, 0.05}, {"extractFrameOffset", block_->extractFrameOffset, 1},
        {"dylOutputSheetHeight", block_->dylOutputSheetHeight, 2000},
    };
    // clang-format on
    for (const Case& c : cases) {
        // An inch has 72 points and 25.4 mm, so 10 mm becomes 28.3465 points.
        const double expected = c.millimetres * 72.0 / 25.4;
        // The tolerance grows with the value, about 0.0037 points for 1300 mm. That leaves room
        // for float rounding but not for a conversion factor cut to a few digits.
        EXPECT_NEAR(c.points, expected, expected * 1e-6) << c.name;
    }
}

TEST_F(SettingsBlockTest, TableRowsAreDistinctAndFitTheirFields) {
    std::set<std::string> keys;
    std::vector<std::pair<size_t, size_t>> spans;
    for (const SettingDescriptor& row : SettingDescriptors()) {
        SCOPED_TRACE(row.key);
        // insert().second is false when the key is already in the set, which is how a repeated key
        // shows up.
        EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key";
        EXPECT_LE(row.offset + row.size, sizeof(SettingsBlock));
        if (row.type == SettingType::Text && row.hasFactoryValue) {
            // Strictly less, because the terminating zero needs a byte of the field too.
            EXPECT_LT(std::strlen(row.textValue), row.size);
        }
        // The end is exclusive: a field of 4 bytes at offset 8 gives the span 8 to 12.
        spans.emplace_back(row.offset, row.offset + row.size);
    }
    EXPECT_EQ(keys.count("Language"), 0u);
    EXPECT_EQ(keys.count("RovaDefaultTool"), 0u);
    for (int i = 0; i < kHotFolderHistoryCount; ++i)
        EXPECT_EQ(keys.count("DylOutputPathHistory" + std::to_string(i)), 1u) << i;

    // No two rows write the same bytes of the record.
    std::sort(spans.begin(), spans.end());
    // With the spans sorted by start, comparing neighbours is enough to rule out overlaps
    // anywhere. Spans 0 to 4 and 4 to 8 touch and pass; 0 to 8 and 4 to 8 fail because 8 is
    // greater than 4.
    for (size_t i = 1; i < spans.size(); ++i) EXPECT_LE(spans[i - 1].second, spans[i].first) << "rows overlap";
}

TEST_F(SettingsBlockTest, ToolDefaultSettersBoundTheirInput) {
    SetFactoryDefaults();
    const std::string longName(40, 'x');
    SetDefaultToolName(3, longName.c_str());
    // The name is cut to one character less than the field's width, so the last byte stays free
    // for the terminator.
    EXPECT_EQ(std::string(block_->familyToolDefaults[3].tool), longName.substr(0, kDefaultToolNameWidth - 1));
    EXPECT_EQ(block_->familyToolDefaults[3].speed, 30);  // the neighbouring field is untouched

    // An index outside 0..7 changes nothing.
    auto before = std::make_unique<SettingsBlock>(*block_);
    // The two values are the nearest ones outside the valid range, one on either side.
    for (int index : {-1, kFamilyCount}) {
        SetDefaultToolName(index, "PEN");
        SetDefaultSpeed(index, 1);
        SetDefaultPress(index, 2);
        SetDefaultSpeedReal(index, 3.0f);
        SetDefaultOffset(index, 4.0f);
    }
    // The whole record is compared and not just the tool defaults, so a write that lands in some
    // other field of the block is noticed too.
    EXPECT_EQ(std::memcmp(before.get(), block_.get(), sizeof(SettingsBlock)), 0);
}

TEST_F(SettingsBlockTest, ToolDefaultGettersFollowTheCurrentFamily) {
    SetFactoryDefaults();
    // The setter takes its family as an argument, while the getters take theirs from familyIndex.
    // The value is therefore stored before family 5 becomes the current one.
    SetDefaultSpeed(5, 40);
    block_->familyIndex = 5;
    EXPECT_EQ(DefaultSpeed(), 40);
    block_->familyIndex = 7;
    EXPECT_STREQ(DefaultToolName(), "1");
    EXPECT_EQ(DefaultSpeedReal(), 20.0f);
    EXPECT_EQ(DefaultOffset(), 0.3f);
    block_->familyIndex = 8;  // the favourites list has no tool defaults
    // The getter must hand back an empty string here and not null, since EXPECT_STREQ tells the
    // two apart.
    EXPECT_STREQ(DefaultToolName(), "");
    EXPECT_EQ(DefaultPress(), 0);
}

}  // namespace
}  // namespace plexant

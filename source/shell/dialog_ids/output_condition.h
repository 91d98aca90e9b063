// The tool set-up dialog's item ids (layouts 6 to 8), as its rows
// (shell/dialog_layouts.cpp) number them.
#pragma once
#include <cstdint>

namespace plexant {

// The grid's fixed items in the tool set-up dialog (layouts 7 and 8): column
// 1's, each next column's kGridColumnStep further on.
enum ConditionGridItem : int32_t {
    kColumnNumberItem = 75,  // the Condition row's number, its frame 76
    kCopyRowItem = 77,
    kRemoveRowItem = 78,
    kFirstColumnLineItem = 99,  // the column's four frame lines, 99 to 102
    kLastColumnLineItem = 102,
    kDivideCutPictureItem = 162,  // by direction and position, 162 to 165
    kLastDivideCutPictureItem = 165,
};

// The dialog's items (layouts 6 to 8) besides OK and Cancel; each of the
// grid's three columns has a number cell, its frame, copy and delete row
// buttons, and four frame lines.
enum OutputConditionItem : int32_t {
    kHiddenOkItem = 1,
    kHiddenCancelItem = 2,
    kMediaListItem = 3,
    kDefaultToolTextItem = 11,
    kDefaultToolItem = 12,
    kDefaultSpeedItem = 14,
    kDefaultPressItem = 17,
    kDefaultOffsetItem = 20,
    kDefaultsFrameItem = 22,
    kRowCountItem = 54,
    kColumn1NumberItem = 75,
    kColumn1CopyItem = 77,
    kColumn1DeleteItem = 78,
    kColumn1LinesItem = 99,
    kColumn2NumberItem = 103,
    kColumn2CopyItem = 105,
    kColumn2DeleteItem = 106,
    kColumn2LinesItem = 127,
    kColumn3NumberItem = 131,
    kColumn3CopyItem = 133,
    kColumn3DeleteItem = 134,
    kColumn3LinesItem = 155,
    kRowScrollItem = 159,
    kMillingPictureItem = 161,
    kDivideCutPictureFirstItem = 162,
    kDivideCutPictureLastItem = 165,
    kRenameMediaItem = 168,
    kAddMediaItem = 169,
    kDeleteMediaItem = 170,
    kCopyMediaItem = 171,
    kSortMediaItem = 172,
    kImportMediaItem = 173,
    kExportMediaItem = 174,
    kDivideCutHelpItem = 175,
    kAngleHelpItem = 176,
};

}  // namespace plexant

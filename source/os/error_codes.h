// The program's error codes and the operating-system codes that travel the
// same road: the layer at the bottom returns them, every layer above reports
// them (their messages are in shell/errors.h).
#pragma once
#include <cstdint>

namespace plexant {

enum ErrorCode : int32_t {
    ReadTimeOver = 0x7001,
    FixedOverflow = 0x7002,
    FixedUnderflow = 0x7003,
    PlotOutError = 0x7004,
    UserCanceled = 0x7007,  // the silent cancel: never shown by a command
    UnknownError = 0x700A,
    TooManyTombo = 0x700B,
    TomboNotFound = 0x700C,
    TomboInvalid = 0x700D,
    TomboNotDetected = 0x700E,
    TomboSizeError = 0x700F,
    FileNotFound = 0x7010,
    PathFinderError = 0x7011,
    ModifyPathError = 0x7012,
    MediaNameError = 0x7013,
    NoDataError = 0x7014,
    PortNotFound = 0x7015,
    TillingError = 0x7016,
    TillingForceExit = 0x7017,
    CutConditionSelectErr = 0x7019,
    ImpossibleArtErr = 0x701A,
    ImpossibleArt2Err = 0x701B,
    InternetConnectErr = 0x701C,
    FitErr = 0x701D,
    LanguageFileNotFound = 0x701E,
    TilingDataNotFound = 0x701F,
    ForeignPlotter = 0x7020,
    XMLFileReadingErr = 0x7023,
    XMLFileWritingErr = 0x7024,
    CutConditionFileFormatErr = 0x7025,
    OverlapedMediaNameErr = 0x7026,
    CutConditionNameNotFound = 0x7027,
    NoDataError2 = 0x7028,
    FunctionNotSupport = 0x7029,
    HotFolderNotFound = 0x702A,
    TomboNotInPrintLayer = 0x702B,
    MediaUndetectingErr = 0x702C,
    USBPortNotFoundErr = 0x702D,
    LANPortNotFoundErr = 0x702E,
    SerialPortNotFoundErr = 0x702F,
    PortNotSelectedErr = 0x7030,
    FavoriteSetSizeErr = 0x7031,
    PluginPathTooLong = 0x7032,     // the plug-in's folder path is longer than the host's file record holds
    FileToSendNotFound = 0x7033,    // the firmware or plot file to send does not exist
    FileToSendIsFolder = 0x7034,    // a folder was given as the file to send
    FileToSendEmpty = 0x7035,       // the firmware or plot file to send holds no byte
    JobLineTooLong = 0x7036,        // a print-and-cut job comment would exceed the job file's line limit
    FileNotReadable = 0x7037,       // a file the user may not read (its name is told)
    FileReadFailed = 0x7038,        // a file that could not be read for another reason (its name and the reason)
    FileIsNotAFile = 0x7039,        // a pipe, a device or a socket where a file is read (its name is told)
    FileWriteFailed = 0x703A,       // a file that could not be written for a reason without a message of its own
    DocumentPathTooLong = 0x703B,   // the document's path does not fit the host's file record (export)
    EpsHeaderLineTooLong = 0x703C,  // a header line of the host's EPS is longer than a job file's line
    ReservedCutColour = 0x703D,     // the print part uses a colour named as the RIP names cut colours
    JobNameTaken = 0x703E,          // a job of the same name appeared in the hot folder meanwhile
    PlotRunning = 0x703F,           // another process plots from the same spool folder
    PortSettingsRefused = 0x7040,   // the serial port refuses the line settings (its name is told)
    BitmapFontErr = 0xDD,
};

// Operating-system codes that travel the same road.
constexpr int32_t kWinInvalidFunction = 1;
constexpr int32_t kWinFileNotFound = 2;
constexpr int32_t kWinPathNotFound = 3;
constexpr int32_t kWinAccessDenied = 5;
constexpr int32_t kWinBadCommand = 22;
constexpr int32_t kWinCrcError = 23;
constexpr int32_t kWinGenFailure = 31;
constexpr int32_t kWinBadPathName = 161;
constexpr int32_t kWinWriteProtect = 19;  // a read-only medium or folder
constexpr int32_t kWinCannotMake = 82;    // a file or folder may not be made: no permission
constexpr int32_t kWinInvalidParameter = 87;  // a setting the device refuses (a serial line's rate, size or parity)
constexpr int32_t kWinDiskFull = 112;
constexpr int32_t kWinIoDevice = 1117;
constexpr int32_t kWinSemTimeout = 1121;
constexpr int32_t kPortLibraryReadTimeout = static_cast<int32_t>(0xE0080001u);

}  // namespace plexant

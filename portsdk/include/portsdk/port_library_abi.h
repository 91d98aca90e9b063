// The call shapes of the USB and LAN port libraries the plug-in loads at run
// time from its own folder. The libraries export these functions with C
// linkage; the plug-in resolves each by name with dlsym and calls it through
// the pointer types below. Whoever implements a library includes this header
// so that the compiler checks its definitions against these declarations.
//
// Conventions shared by both libraries:
// - every text is narrow, UTF-8 and NUL-terminated;
// - a result code is 0 for success, otherwise an error code that the plug-in
//   passes on unchanged;
// - a library keeps at most one open port of its own: close, read, clear and
//   write never name the port;
// - a read returns one reply: bytes up to and including the closing CR (0x0D),
//   or what came before about 1.5 s of silence (possibly nothing, result 0);
//   at most capacity - 1 bytes are kept, always NUL-terminated;
// - a "clear" discards input that has arrived and not been read.
#pragma once
#include <type_traits>

#if defined(__GNUC__)
#define PLEXANT_PORT_LIBRARY_EXPORT __attribute__((visibility("default")))
#else
#define PLEXANT_PORT_LIBRARY_EXPORT
#endif

// File names of the libraries in the plug-in's folder.
#define PLEXANT_USB_LIBRARY_FILE "Usbline.so"
#define PLEXANT_LAN_LIBRARY_FILE "Lanline.so"

// Size of every name and text buffer the plug-in hands to a library to fill.
#define PLEXANT_PORT_NAME_CAPACITY 260

extern "C" {

// ---- USB library ----

// Fills name (PLEXANT_PORT_NAME_CAPACITY bytes) with the device name of the
// port at index (1, 2, ...) and text (PLEXANT_PORT_NAME_CAPACITY bytes) with a
// description; *skip nonzero asks that the entry be left out of the list.
// Returns nonzero while a port exists at index.
PLEXANT_PORT_LIBRARY_EXPORT int GetUSBPortName(int index, char* name, char* text, int* skip);

// Fills name (capacity bytes) with the device name at index (1, 2, ...);
// nonzero when one exists. Resolved by the plug-in but not called.
PLEXANT_PORT_LIBRARY_EXPORT int GetDeviceName(int index, char* name, int capacity);

// 0 when the device is present, else a code. Resolved by the plug-in but not
// called.
PLEXANT_PORT_LIBRARY_EXPORT int USBPortCheck(const char* deviceName);

// Opens the device by name; a code.
PLEXANT_PORT_LIBRARY_EXPORT int USBPortOpen(const char* deviceName);

// Closes the open device, if any, once the written bytes have left; nonzero
// when the device went away before they had.
PLEXANT_PORT_LIBRARY_EXPORT int USBPortClose(void);

// Reads one reply into buffer (capacity bytes); a code.
PLEXANT_PORT_LIBRARY_EXPORT int USBReadBuff(char* buffer, int capacity);

// Discards unread input; the plug-in ignores the result.
PLEXANT_PORT_LIBRARY_EXPORT int USBReadBuffClear(void);

// Writes all length bytes of data; a code.
PLEXANT_PORT_LIBRARY_EXPORT int USBPortWrite(int length, const char* data);

// ---- LAN library ----

// Fills name (PLEXANT_PORT_NAME_CAPACITY bytes) with the port name at index
// (1, 2, ...). Returns nonzero while a port exists at index.
PLEXANT_PORT_LIBRARY_EXPORT int GetLANPortName(int index, char* name);

// Opens a connection to an address text or a port name; a code.
PLEXANT_PORT_LIBRARY_EXPORT int LANPortOpen(const char* addressOrName);

// Closes the open connection, if any, once the written bytes have left;
// nonzero when the peer went away before it had read them.
PLEXANT_PORT_LIBRARY_EXPORT int LANPortClose(void);

// Reads one reply into buffer (capacity bytes); a code.
PLEXANT_PORT_LIBRARY_EXPORT int LANReadBuff(char* buffer, int capacity);

// Discards unread input; the plug-in ignores the result.
PLEXANT_PORT_LIBRARY_EXPORT int LANReadBuffClear(void);

// Writes all length bytes of data; a code.
PLEXANT_PORT_LIBRARY_EXPORT int LANPortWrite(int length, const char* data);

// Pointer types the plug-in resolves with dlsym, one per export.
typedef int (*GetUSBPortNameFn)(int index, char* name, char* text, int* skip);
typedef int (*GetDeviceNameFn)(int index, char* name, int capacity);
typedef int (*USBPortCheckFn)(const char* deviceName);
typedef int (*USBPortOpenFn)(const char* deviceName);
typedef int (*USBPortCloseFn)(void);
typedef int (*USBReadBuffFn)(char* buffer, int capacity);
typedef int (*USBReadBuffClearFn)(void);
typedef int (*USBPortWriteFn)(int length, const char* data);

typedef int (*GetLANPortNameFn)(int index, char* name);
typedef int (*LANPortOpenFn)(const char* addressOrName);
typedef int (*LANPortCloseFn)(void);
typedef int (*LANReadBuffFn)(char* buffer, int capacity);
typedef int (*LANReadBuffClearFn)(void);
typedef int (*LANPortWriteFn)(int length, const char* data);

}  // extern "C"

// The pointer types and the declarations must never drift apart.
static_assert(std::is_same_v<decltype(&GetUSBPortName), GetUSBPortNameFn>);
static_assert(std::is_same_v<decltype(&GetDeviceName), GetDeviceNameFn>);
static_assert(std::is_same_v<decltype(&USBPortCheck), USBPortCheckFn>);
static_assert(std::is_same_v<decltype(&USBPortOpen), USBPortOpenFn>);
static_assert(std::is_same_v<decltype(&USBPortClose), USBPortCloseFn>);
static_assert(std::is_same_v<decltype(&USBReadBuff), USBReadBuffFn>);
static_assert(std::is_same_v<decltype(&USBReadBuffClear), USBReadBuffClearFn>);
static_assert(std::is_same_v<decltype(&USBPortWrite), USBPortWriteFn>);
static_assert(std::is_same_v<decltype(&GetLANPortName), GetLANPortNameFn>);
static_assert(std::is_same_v<decltype(&LANPortOpen), LANPortOpenFn>);
static_assert(std::is_same_v<decltype(&LANPortClose), LANPortCloseFn>);
static_assert(std::is_same_v<decltype(&LANReadBuff), LANReadBuffFn>);
static_assert(std::is_same_v<decltype(&LANReadBuffClear), LANReadBuffClearFn>);
static_assert(std::is_same_v<decltype(&LANPortWrite), LANPortWriteFn>);

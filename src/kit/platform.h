#pragma once
// The operating-system side of the platform layer: window, event pump, clock, single-instance
// lock, message box, program folder. The frame is written against this; no SDL type appears here.
#include <cstdint>
#include <string>

namespace KitPlatform {

// What the event pump tells the frame. Every event is also handed to the input service.
enum class Message { None, Close, Quit, Activate, Deactivate, ToggleFullscreen, AltF4 };

// Video subsystem; true when it is (already) up.
bool InitVideo();
void ShutdownVideo();
// True when running on the offscreen or dummy video driver (no display, no message boxes).
bool IsHeadless();
// Version banner of the platform layer.
const char* Banner();

// The main window: centred, width by height, the caption given in Shift_JIS.
bool CreateMainWindow(const char* captionSjis, int width, int height, bool windowed);
void DestroyMainWindow();
bool HasWindow();
void SetCaption(const char* captionSjis);
const std::string& Caption();  // last caption set, Shift_JIS bytes
// Desktop full screen (the picture scaled to fit) or the centred window.
void ApplyWindowMode(bool windowed);
bool IsFullscreen();

// Takes one pending event (handing it to the input service first); false when none is pending.
bool PollMessage(Message* out);
// Puts a quit request in the event queue (the pump then reports Quit).
void PostQuit();

// Single-instance guard: an exclusive lock on a file named after the caption, in
// $XDG_RUNTIME_DIR, else (or when no file can be made there) in $TMPDIR or /tmp with the user's
// id in its name. The kernel drops it when the process ends, even by a crash. False only while a
// running copy holds the lock; when no lock file can be made anywhere the game runs unguarded.
bool AcquireInstanceLock(const char* captionSjis);
// What the log should say about the last AcquireInstanceLock (Shift_JIS): the folder it fell
// back to, or that there is no guard; empty when the first choice worked.
const std::string& InstanceLockNote();
void ReleaseInstanceLock();

// Message box captioned as given; the text also goes to standard error.
void ShowMessageBox(const char* captionSjis, const char* textSjis);

// Folder of the program file, without the trailing slash.
std::string ProgramFolder();
bool SetCurrentFolder(const std::string& folder);
// Pins the calling thread to the first processor of those it may run on.
void PinThreadToFirstProcessor();

// Shift_JIS (CP932) to UTF-8; bytes that do not convert are replaced by '?'.
std::string SjisToUtf8(const char* sjis);
// printf to standard output: the text is formatted in Shift_JIS and written out as UTF-8, the
// terminal's encoding (standard error gets the same through the message box).
void PrintStdout(const char* formatSjis, ...) __attribute__((format(printf, 1, 2)));

}  // namespace KitPlatform

// The performance counter and sleeping. Tests can switch to a stepped clock (see headless.h).
namespace KitClock {
int64_t Counter();
int64_t Frequency();
void SleepMs(uint32_t ms);
}  // namespace KitClock

#pragma once
// The HTML log: Shift_JIS text, flushed after every item.

namespace HtmlLog {
bool Open(const char* fileName, const char* title);  // writes the header
void Close();                                        // writes the footer
bool IsOpen();
void WriteSection(const char* format, ...);
void WriteHeading(const char* format, ...);
void WriteError(const char* format, ...);
void WriteSuccess(const char* format, ...);
void WriteBold(const char* format, ...);
void Write(const char* format, ...);
void LineBreak();
}  // namespace HtmlLog

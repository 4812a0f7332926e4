/*
 * Gives the log's calls empty bodies: Open and IsOpen answer false, and the writers take their
 * format arguments and drop them.
 */
#include "frame/html_log.h"

// Placeholder until the log lands.
bool HtmlLog::Open(const char*, const char*) { return false; }
void HtmlLog::Close() {}
bool HtmlLog::IsOpen() { return false; }
void HtmlLog::WriteSection(const char*, ...) {}
void HtmlLog::WriteHeading(const char*, ...) {}
void HtmlLog::WriteError(const char*, ...) {}
void HtmlLog::WriteSuccess(const char*, ...) {}
void HtmlLog::WriteBold(const char*, ...) {}
void HtmlLog::Write(const char*, ...) {}
void HtmlLog::LineBreak() {}

// The project file: the two converter flags, the poll order and every channel
// record. Written by the main window's save commands, read by the
// configuration loader and the open command over a freshly read channel table.
#pragma once
#include "platform/rtl/Text.h"

// Builds the whole file in memory and writes it atomically; clears
// ProjectModified. When the file cannot be written a message box names it,
// the old file stays as it was, ProjectModified keeps its value and the
// result is false. An entry of PollOrderList that is not an integer raises
// rtl::EConvertError before anything is written.
bool SaveProject(const rtl::AnsiString& path);

// Reads the file over ChannelTable: the converter flags, PollOrderList and the
// logical part of every stored record; clears ProjectModified. Needs
// ReqListLength and CurrentChannelCount. Problems are shown in message boxes;
// a file that exists but cannot be opened raises rtl::EFOpenError with
// nothing changed.
void LoadProject(const rtl::AnsiString& path);
